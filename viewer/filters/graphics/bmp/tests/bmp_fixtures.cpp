// The bitmap filter's fixture files.
#include "bmp_fixtures.h"
#include <string>
#include <kvdamage.h>

namespace {

// Keeps only the name, the id and the bytes. The expected images and flags stay behind in the
// case, so a fixture alone cannot say what its picture should look like.
KvFixture fixture(const BmpCase& c) {
    return {c.name, c.id, c.file.data()};
}

// An icon image whose masked pixels show as the filter folds the mask in.
KvImage masked(const KvImage& im, const std::vector<bool>& mask) {
    // Works on a copy, because the unmasked image is still what the writer puts in the file. The
    // mask must hold an entry for every pixel: an empty mask, which kvico_write accepts, would be
    // read out of bounds here.
    KvImage out = im;
    for (size_t i = 0; i < out.px.size(); ++i) {
        if (!mask[i]) continue;
        // At 4 bits a masked pixel becomes index 15 whatever it was, so 3 and 9 both turn into 15.
        if (im.bits == 4) out.px[i] = 15;
        // At 1 bit the mask inverts the pixel: 0 becomes 1 and 1 becomes 0. Other depths pass
        // through both tests unchanged.
        if (im.bits == 1) out.px[i] ^= 1;
    }
    return out;
}

// The valid case of a name.
const BmpCase& named(const char* name) {
    // The result may be held as a reference because bmp_cases() returns the same static vector on
    // every call.
    for (const BmpCase& c : bmp_cases())
        if (std::string(c.name) == name) return c;
    // A name that matches no case yields the first one, one_bit, without an error. Names given to
    // add_damaged must therefore match the table letter for letter.
    return bmp_cases().front();
}

// The damaged copies of a case as fixtures.
void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    // The rows find their targets through marks such as "pixels" or "bits" in the case's record,
    // so a case can only take rows whose marks its writer sets.
    const BmpCase& c = named(name);
    // Appends to what the list already holds, so the order of the calls is the order of the
    // fixtures.
    for (const KvFixture& f : kvdamage_fixtures(fixture(c), c.file, rows)) out->push_back(f);
}

// Masks a block of w / 3 columns by h / 2 rows at the start of the image, with integer division:
// 32 x 32 gives 10 columns by 16 rows, 29 x 20 gives 9 by 10. Neither 10 nor 9 is a multiple of 8,
// so the edge of the block falls inside a mask byte.
std::vector<bool> corner_mask(int w, int h) {
    // Row by row with no padding, the same indexing as the image's px, which lets masked() walk
    // both with one index.
    std::vector<bool> m((size_t)w * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m[(size_t)y * w + x] = x < w / 3 && y < h / 2;
    return m;
}

} // namespace

KvImage bmp_bilevel(int w, int h, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 1, seed);
    // Replaces the pattern's own colours after the pixels are made: index 0 is black and 1 is
    // white. The cases flagged SOBMF_BILEVEL take their images from here.
    im.palette = {0x000000, 0xFFFFFF};
    return im;
}

const std::vector<BmpCase>& bmp_cases() {
    // Built on the first call and kept until the program ends, so pointers and references to a
    // case stay valid. Being local to the function, it also does not depend on the order in which
    // source files set up their globals.
    static const std::vector<BmpCase> cases = [] {
        std::vector<BmpCase> v;
        // Images of up to 8 bits carry pal, those of 16, 24 and 32 bits carry hi. The flag up is
        // added unless the rows are stored top first, and the bilevel pictures use SOBMF_BILEVEL
        // in place of all three.
        const WORD up = SOBMF_BOTTOMUP, pal = SOBMF_PALETTE, hi = SOBMF_HICOLOR;
        // The image written is also the image expected, so this helper suits only files that show
        // their pixels unaltered. Masked icons are pushed by hand, with an expected image of their
        // own.
        auto bmp = [&](const char* name, const KvImage& im, const KvBmpOptions& o, WORD flags,
                       WORD id = 1500) { v.push_back({name, id, kvbmp_write(im, o), {im}, flags}); };
        // Most widths leave a row short of the 4-byte boundary BMP rows are padded to: 37 pixels
        // at 1 bit fill 5 bytes and are stored in 8. A wrong row length then skews every row after
        // the first.
        bmp("one_bit", kvimage_pattern(37, 11, 1, 1), {}, up | pal);
        bmp("four_bit", kvimage_pattern(33, 14, 4, 2), {}, up | pal);
        bmp("eight_bit", kvimage_pattern(41, 17, 8, 3), {}, up | pal);
        bmp("true_colour", kvimage_pattern(29, 13, 24, 4), {}, up | hi);
        // 27 pixels of 2 bytes make 54, so each row ends in 2 bytes of padding; an even width
        // would need none.
        bmp("sixteen_bit_odd_width", kvimage_pattern(27, 9, 16, 5), {}, up | hi);
        bmp("thirty_two_bit", kvimage_pattern(22, 8, 32, 6), {}, up | hi);
        // Compression 1 is the 8-bit run-length coding and 2 the 4-bit one, so the value has to
        // agree with the image's depth.
        bmp("rle8", kvimage_pattern(45, 19, 8, 7), {.compression = 1}, up | pal);
        bmp("rle4", kvimage_pattern(39, 16, 4, 8), {.compression = 2}, up | pal);
        bmp("top_down", kvimage_pattern(35, 12, 8, 9), {.top_down = true}, pal);
        bmp("os2_core_header", kvimage_pattern(31, 10, 8, 10), {.core = true}, up | pal, 1514);
        KvImage few = kvimage_pattern(20, 8, 8, 11);
        // Folds every index into 0 to 11 (200 becomes 8), since the palette is cut to 12 entries
        // next and a higher index would have no colour to compare.
        for (DWORD& p : few.px) p %= 12;
        few.palette.resize(12);
        bmp("twelve_colours_used", few, {.colours_used = 12}, up | pal);
        // This image and the next have 91,000 pixels each (700 x 130 and 650 x 140), enough to
        // spread over several chunks, so a rebuild has to begin partway down the picture.
        bmp("many_chunks", kvimage_pattern(700, 130, 8, 12), {}, up | pal);
        // Coded rows differ in length, so the start of a later chunk cannot be worked out from the
        // row number as it can for plain rows.
        bmp("many_chunks_rle8", kvimage_pattern(650, 140, 8, 13), {.compression = 1}, up | pal);
        // Size and depth both change from image to image, so parameters left over from one section
        // would spoil the next.
        KvImage i1 = kvimage_pattern(32, 32, 4, 14), i2 = kvimage_pattern(16, 16, 1, 15),
                i3 = kvimage_pattern(24, 24, 8, 16);
        std::vector<bool> m1 = corner_mask(32, 32), m2 = corner_mask(16, 16);
        // The third image has an empty mask and is expected as written; only the first two go
        // through masked(). The order of images, masks and expected pictures must agree, as
        // sections are compared by position.
        v.push_back({"icon_three_images", 1515,
                     kvico_write({i1, i2, i3}, {m1, m2, {}}),
                     {masked(i1, m1), masked(i2, m2), i3},
                     up | pal});
        // A mask byte covers 8 pixels: at 8 bits the rows show as decoded, the mask set or not.
        KvImage i8 = kvimage_pattern(29, 20, 8, 24);
        v.push_back({"icon_eight_bit_masked", 1515, kvico_write({i8}, {corner_mask(29, 20)}),
                     {i8}, up | pal});
        KvImage c1 = kvimage_pattern(32, 32, 1, 17);
        v.push_back({"cursor", 1516, kvico_write({c1}, {}, true), {c1}, up | pal});
        KvImage b1 = bmp_bilevel(101, 51, 18);
        KvImage b1_shown = bmp_bilevel(101, 51, 18);
        v.push_back({"corel2_preview", 1520, kvcorel2_write(b1), {b1_shown}, SOBMF_BILEVEL});
        KvImage c3 = kvimage_pattern(30, 12, 8, 19);
        v.push_back({"corel3_riff", 1521, kvcorel3_write(c3), {c3}, up | pal});
        KvImage c4 = kvimage_pattern(26, 10, 4, 20), c5 = kvimage_pattern(21, 9, 24, 21);
        v.push_back({"corel4", 1537, kvcorel45_write(c4, false), {c4}, up | pal});
        v.push_back({"corel5", 1541, kvcorel45_write(c5, true), {c5}, up | hi});
        KvImage w = bmp_bilevel(44, 13, 22);
        v.push_back({"word_picture", 5003, kvwordpic_write(w), {w}, SOBMF_BILEVEL});
        // One image serves all three metafile cases, so if only one of them fails, the cause lies
        // in how that record is laid out and not in the pixels.
        KvImage m = kvimage_pattern(25, 11, 8, 23);
        v.push_back({"metafile_stretchdib", 5005, kvwmf_write(m, 0x0B41), {m}, up | pal});
        v.push_back({"metafile_dibbitblt", 5005, kvwmf_write(m, 0x0940), {m}, up | pal});
        v.push_back({"metafile_stretchdibits", 5005, kvwmf_write(m, 0x0F43), {m}, up | pal});
        return v;
    }();
    return cases;
}

// An icon file the fuzz driver made: three images, the first of a coding the filter does not
// decode, the second at an offset past the file. Its first chunk rebuilt alone once took the rows
// another build had left in the row buffer.
const char k_icon_unknown_coding[] =
    "0000010003002020100001000400E80200003600000010100C0001000100B000000000FFFF7F1818000001000800C806"
    "0000CE03000028000000200000004000000001000400956600BB2CAF00D8C3F800F55A410012F18A002F88D3004C1F1C"
    "0069B66500864DAE00A3E4F700C07B4000DD128900FAA9D20017401B0034D76400516EAD006E05F6008B9C3F00A83388"
    "00C5CAD100E2611A00FFF863001C8FAC003926F50056BD3E007354870090EBD000AD821900CA196200E7B0AB000447F4"
    "0021DE3D003E7586005B0CCF0078A31800953A6100B2D1AA00CF68F300ECFF3C0009968500262DCE0043C41700605B60"
    "007DF2A9009A89F200B7203B00D4B78400F14ECD000EE516002B7C5F004813A80065AAF10082413A009FD88300BC6FCC"
    "00D9061500F69D5E001334A70030CBF0004D6239006AF982008790CB00A4271400C1BE5D00DE55A600FBECEF00188338"
    "00351A810052B1CA006F4813008CDF5C00A976A500C60DEE00E3A43700003B80001DD2C9003A69120057005B007497A4"
    "00912EED00AEC53600CB5C7F00E8F3C800058A110022215A003FB8A3005C4FEC0079E63500967D7E00B314C700D0AB10"
    "00ED4259000AD9A200279600ABFCDF00C8932800E52A710002C1BA001F5803003CEF4C0059869500761DDE0093B42700"
    "B04B7000CDE2B900EA79020007104B0024A79400413EDD005ED526007B6C6F009803B800B59A0100D2314A00EFC89300"
    "0C5FDC0029F62500468D6E006324B70080BB00009D524900BAE99200D780DB00F417240011AE6D002E45B6004BDCFF00"
    "68734800850A9100A2A1DA00BF382300DCCF6C00F966B50016FDFE0033944700502B90006DC2D9008A592200A7F06B00"
    "C487B400E11EFD00FEB546001B4C8F0038E3D800557A210072116A008FA8B300AC3FFC00C9D64500E66D8E000304D700"
    "209B20003D3269005AC9B2007760FB0094F74400B18E8D00CE25D600EBBC1F000853680025EAB1004281FA005F184300"
    "7CAF8C009946D500B6DD1E00D3746700F00BB0000DA2F9002A39420047D08B006467D40081FE1D009E956600BB2CAF00"
    "D8C3F800F55A410012F18A002F88D3004C1F1C0069B66500864DAE00A3E4F700C07B4000DD128900FAA9D20017401B00"
    "34D76400516EAD006E05F6008B9C3F00A8338800C5CAD100E2611A00FFF863001C8FAC003926F50056BD3E0073548700"
    "90EBD000AD821900CA196200E7B0AB000447F40021DE3D003E7586005B0CCF0078A31800953A6100B2D1AA00CF68F300"
    "ECFF3C0009968500262DCE0043C41700605B60007DF2A9009A89F200B7203B00D4B78400F14ECD000EE516002B7C5F00"
    "4813A80065AAF10082413A009FD88300BC6FCC00D9061500F69D5E001334A70030CBF0004D6239006AF982008790CB00"
    "A4271400C1BE5D00DE55A600FBECEF0018833800351A810052B1CA006F4813008CDF5C00A976A500C60DEE00E3A43700"
    "003B80001DD2C9003A69120057005B007497A400912EED00AEC53600CB5C7F00E8F3C800058A110022215A003FB8A300"
    "5C4FEC0079E63500967D7E00DC05424D6202000000000000760000002800000027000000100000000100040002000000"
    "EC010000130B0000130B000000000000000000002828880045BFD10062561A007FED63009C84AC00B91BF500D6B23E00"
    "F349870010E0D0002D7719004A0E620067A5AB0084253CF400A1D33D00BE6A8600DB01CF000002FA00018803EE03FF01"
    "2201FF050001550411000522922000043301110444000005CC05DD05EE05FF0500051105220433000001CC01DD03CC03"
    "DD015501DD05EE010004FF000500600000041101CC052200043733000004CC018805DD01EE015503EE03FF01DD01FF05"
    "000188041105220433000005BB019904CC000544464B61692D5342DD1DD00004EE01DD05FF010001AA03000311010001"
    "11042200000005BB9BB00004CC015505DD05EE03FF018801FF050001FF041100042272000003BB018801BB05CC017704"
    "DD0005EEFEE00004FF01770500011101EE031103220144000005AA01BB01DD03BB03CC011101CC05DD01AA04EE0005FF"
    "4FF000040001220411000005AA05BB05CC05DD05EE05FF05000411000001AA01BB03AA03BB013301BB05CC012204DD00"
    "05EE8EE00004FF0122050000042E2E15110000049901DD05AA01BB010003BB03CC01EE01CC05DD017704EE05FF040044"
    "464B61692D53420005BB7BB00004CC01FF05DD01EE014403EE03FF01EE01FF04000000000599B9900004AA013305BB05"
    "CC03DD01AA01DD05EE011104FF000400500000038801BB01880599010004AA0005BBABB00004CC014405DD01EE011103"
    "EE03FF019900000588019901FF039903AA017701AA05BB018804CC0005DD6DD00004EE01CC04FF00000588059905AA05"
    "BB05CC05DD05EE04FF00010B0C000000040404040405030505050606060B0607070707071C0808080809091209090A0A"
    "0A0A280B0B0B0B0B0C0000000303010303040404040D050505050506160606060707071007080808080817090909090A"
    "0A2F0A0A0B00000003030303070404040404050E05050506060614060707070707110808080809092909090A0A0A0A2D"
    "0B000000030303030304040404040505050505060606060607000000000000000000000000000000000000001C8FAC00"
    "3926F50056BD3E007354870090EBD000AD821900CA196200E7B0AB000447F40021DE3D003E7586005B0CCF0078A31800"
    "953A6100B2D1AA00CF68F300ECFF3C0009968500262DCE0043C41700605B60007DF2A9009A89F200B7203B00D4B78400"
    "F14ECD000EE516002B7C5F004813A80065AAF10082413A009FD88300BC6FCC00D9061500F69D5E001334A70030CBF000"
    "4D6239006AF982008790CB00A4271400C1BE5D00DE55A600FBECEF0018833800351A810052B1CA006F4813008CDF5C00"
    "A976A500C60DEE00E3A43700003B80001DD2C9003A69120057005B007497A400912EED00AEC53600CB5C7F00E8F3C800"
    "058A110022215A003FB8A3005C4FEC0079E63500967D7E00B314C700D0AB1000ED4259000AD9A2002770EB0044073400"
    "619E7D007E35C6009BCC0F00B8635800D5FAA100F291EA0008080A080809090909000A0A0A0A0A0B1B0B0B0B0C0C0C1B"
    "0C0D0D0D0D0D100E0E0E0E0F0F2A0F0F10000000080808080C09090909090A010A0A0A0B0B0B190B0C0C0C0C0C140D0D"
    "0D0D0E0E2E0E0E0F0F0F0F28100000000707070707080808080809090909090A0A0A0A0A0B0B0B0B0B0C0C0C0C0C0D0D"
    "0D0D0D0E0E0E0E0E0F0000000707070407080808080803090909090A0A1B0A0A000B0B0B0B130C0C0C0C0C0D120D0D0D"
    "0E0E0E280E0F00000007070707070D0808080809090509090A0A0A0A190B0B0B0B0B0C160C0C0C0D0D0D2C0D0E0E0E0E"
    "0E2700000006070606060707070F07080808080806090909090A0A1C0A0A0B0B0B0B160C0C0C0C0C0D290D0D0D0E0000"
    "0006060606060701070707080808050809090909091E0A0A0A0A0B0B100B0B0C0C0C0C2E0D0D0D0D0D0E000000060604"
    "0606070707070E080808080809190909090A0A0A1D0A0B0B0B0B0B120C0C0C0C0D0D280D0D0E00000005050505010606"
    "060606070C0707070808081A080909090909130A0A0A0A0B0B07070707080808080809090909092B0B0B0C0C0C0C2B0D"
    "000000050505050506060606060707070707080808080809090909090A0A0A0A0A0B0B0B0B0B0C0C0C0C0C0D00000005"
    "0505060506060606060D07070707080819080809090909110A0A0A0A0A0B140B0B0B0C0C0C2A0C0D0000000404040404"
    "000505050506060A06060707070714080808080809130909090A0A0A2B0A0B0B0B0B0B2400000004050404040505050D"
    "050606060606080707070708081E080809090909140A0A0A0A0A0B2F0B0B0B0C00000004040404040503050505060606"
    "0B0607070707071C0808080809091209090A0A0A0A280B0B0B0B0B0C0000000303010303040404040D05050505050616"
    "0606060707071007080808080817090909090A0A2F0A0A0B00000003030303070404040404050E050505060606140607"
    "07070707110808080809092909090A0A0A0A2D0B000000030303030A0A0A0A0A0B000000030404040404050505050506"
    "060606060707070707080808080809090909090A0A0A0A0A0B000000";

std::vector<KvFixture> ks89bmp_fixtures() {
    std::vector<KvFixture> out;
    // The valid cases go in undamaged, so a run over the list also covers files that must end in a
    // picture.
    for (const BmpCase& c : bmp_cases()) out.push_back(fixture(c));
    out.push_back({"icon_unknown_coding", 1515, kvfixture_hex(k_icon_unknown_coding)});
    // Each row changes one thing and leaves the rest valid. The width 0x7FFFFFFF is the largest
    // signed 32-bit value, so even rounding it up to a multiple of 4 overflows. The header size
    // 108 changes the size field alone; the fields behind it are still those of the shorter
    // header.
    add_damaged(&out, "eight_bit",
                {
                    {"truncated_header", kvdamage_cut("info", 20)},
                    {"bit_count_0", kvdamage_le16("bits", 0)},
                    {"bit_count_3", kvdamage_le16("bits", 3)},
                    {"bit_count_64", kvdamage_le16("bits", 64)},
                    {"colours_used_100000", kvdamage_le32("colours_used", 100000)},
                    {"width_0", kvdamage_le32("width", 0)},
                    {"height_0", kvdamage_le32("height", 0)},
                    {"huge_width", kvdamage_le32("width", 0x7FFFFFFF)},
                    {"header_size_108", kvdamage_le32("info", 108)},
                    {"pixels_past_the_end", kvdamage_le32("off_bits", 0x7FFFFFF0)},
                });
    // Shared by both codings, as their escape codes are the same. In the first row the count byte
    // becomes 255, far more than the 45 pixels of an rle8 row or the 39 of an rle4 row.
    const std::vector<KvDamage<KvRec>> rle_rows = {
        {"run_past_the_width", kvdamage_u8("pixels", 0xFF)},
        {"absolute_run_past_the_width",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             // A zero followed by 3 or more starts an absolute run: here 240 literal pixels, which
             // take 240 bytes at 8 bits and 120 at 4 bits.
             f[at] = 0, f[at + 1] = 0xF0;
         }},
        {"delta_past_the_height",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             // Zero then 2 is a delta, followed by the columns and rows to move: 200 right and 250
             // down, in images only 19 and 16 rows high.
             f[at] = 0, f[at + 1] = 2, f[at + 2] = 200, f[at + 3] = 250;
         }},
        {"delta_past_the_width",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             // Moves 250 columns right and no rows down, so only the width is overrun.
             f[at] = 0, f[at + 1] = 2, f[at + 2] = 250, f[at + 3] = 0;
         }},
        {"rle_data_cut", kvdamage_cut("pixels", 40)},
    };
    add_damaged(&out, "rle8", rle_rows);
    add_damaged(&out, "rle4", rle_rows);
    add_damaged(&out, "icon_three_images",
                {
                    {"entry_255_by_255",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // The first two bytes of a directory entry are its width and height. The
                         // image's own header still says 32 x 32, so the two disagree.
                         f[r.at("entry0")] = 255, f[r.at("entry0") + 1] = 255;
                     }},
                    {"image_offset_past_the_end", kvdamage_le32("offset1", 0x7FFFFF00)},
                    {"count_past_the_entries", kvdamage_le16("count", 9)},
                    {"image_header_cut", kvdamage_cut("image0", 12)},
                });
    // The first row spoils one letter of the tag, so a search for it finds nothing. In the second,
    // the size behind the 4-byte chunk id becomes 0xFFFFFFF0, which is -16 as a signed number and
    // would send a walk over the chunks backwards.
    add_damaged(&out, "corel3_riff",
                {
                    {"no_imhd", kvdamage_u8("imhd", 'x')},
                    {"page_size_backwards", kvdamage_le32("page", 0xFFFFFFF0u, 4)},
                });
    // A metafile record gives its size in 16-bit words, and the size and function fields alone
    // take 3, so 2 is too small to be a record. The other size, 0x10000000 words, is 512 MB.
    add_damaged(&out, "metafile_stretchdib",
                {
                    {"record_of_two_words", kvdamage_le32("record1", 2)},
                    {"record_past_the_end", kvdamage_le32("record1", 0x10000000)},
                });
    return out;
}

std::vector<KvFixture> ks89bmp_crashers() {
    return {};
}
