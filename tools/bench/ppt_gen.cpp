// Writes a PowerPoint 4 presentation for the PowerPoint benchmark with the test kit's writer:
// SLIDES slides over the sample's master, each of OBJECTS shapes that carry a line of text
// (rectangles, ellipses, stars and arrows in turn).
//   ppt_gen FILE SLIDES OBJECTS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <kvppwriter.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: ppt_gen FILE SLIDES OBJECTS\n");
        return 2;
    }
    int slides = atoi(argv[2]), objects = atoi(argv[3]);
    KvDrawing d = kvdrawing_sample();
    d.pages.clear();
    static const int k_codes[4] = {0xFFD, 0xFFF, 8, 9};
    for (int s = 0; s < slides; ++s) {
        KvDrawPage p;
        for (int i = 0; i < objects; ++i) {
            KvDrawObject o;
            o.left = (i * 131) % 5000, o.top = (i * 71) % 3800;
            o.right = o.left + 700, o.bottom = o.top + 400;
            o.shape = k_codes[i % 4];
            o.adjust = 5400;
            o.fill = 2 + i % 6;
            if (objects <= 1000) {
                KvDrawPara para;
                para.runs.push_back(KvDrawRun{"slide " + std::to_string(s + 1) + " item " +
                                                  std::to_string(i),
                                              0, 12, 0, 1});
                o.text = {para};
            }
            p.objects.push_back(o);
        }
        d.pages.push_back(p);
    }
    std::vector<BYTE> file = kvpp_write(d);
    FILE* f = fopen(argv[1], "wb");
    if (!f || fwrite(file.data(), 1, file.size(), f) != file.size()) return 1;
    return fclose(f) == 0 ? 0 : 1;
}
