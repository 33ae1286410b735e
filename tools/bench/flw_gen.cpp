// Writes a Freelance presentation for the Freelance benchmark with the test kit's writer: PAGES
// pages over the sample's master pages, each of OBJECTS objects (boxes, ellipses and curves in
// turn) and a text block of numbered bullets.
//   flw_gen FILE PAGES OBJECTS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <kvflwwriter.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: flw_gen FILE PAGES OBJECTS\n");
        return 2;
    }
    int pages = atoi(argv[2]), objects = atoi(argv[3]);
    KvFlwDoc d = kvflw_sample();
    d.pages.clear();
    for (int p = 0; p < pages; ++p) {
        KvFlwPage page;
        page.name = "Page " + std::to_string(p + 1);
        page.master = 1;
        for (int i = 0; i < objects; ++i) {
            KvFlwObject o = kvflw_curve(8, i % 3 == 2, i % 6 == 5);
            if (i % 3 != 2) {
                int x = (i * 131) % 6000, y = (i * 71) % 4500;
                o = KvFlwObject{};
                o.shape = i % 3 == 1 ? 15 : 0;
                o.corners = {{x, y}, {x + 700, y}, {x + 700, y + 400}, {x, y + 400}};
                o.fill_colour = 18 + i % 20;
            }
            page.objects.push_back(o);
        }
        page.objects.push_back(kvflw_text(
            "Page " + std::to_string(p + 1) + "<=First<=Second<=Third<=Fourth", "n0000,r=1"));
        d.pages.push_back(page);
    }
    std::vector<BYTE> file = kvflw_write(d);
    FILE* f = fopen(argv[1], "wb");
    if (!f || fwrite(file.data(), 1, file.size(), f) != file.size()) return 1;
    return fclose(f) == 0 ? 0 : 1;
}
