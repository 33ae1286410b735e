// Local heaps named by a segment (a global block given a heap by LocalInit, a module's instance)
// and the drive table: kinds and labels from the settings as GetDriveType, the generic IOCTL, the
// CD-ROM check and the label search report them.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

// Exercises local heaps that live inside global blocks and the drive table as its different
// callers see it. The heap tests give a block a heap with LocalInit and then reach it by segment
// through the LocalSeg calls, while plain LocalSize covers only the heap of the test module
// itself. The drive tests choose kinds and labels through environment variables held by
// DriveSetting, and the calls must pick up a changed setting within the same process.
TEST(SegmentHeap, LocalInitGivesABlockAHeapOfItsOwnWithItsLimit) {
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    // The two numbers are a start and an end offset, not a start and a size: 16 to 1040 spans
    // 1,024 of the 4,096 bytes, so a 2,000-byte request must fail although the block could hold
    // it.
    ASSERT_TRUE(LocalInit(seg, 16, 16 + 1024));
    HLOCAL a = LocalSegAlloc(seg, LMEM_MOVEABLE | LMEM_ZEROINIT, 100);
    ASSERT_NE(a, 0);
    BYTE* p = (BYTE*)LocalSegLock(seg, a);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
    LocalSegUnlock(seg, a);
    EXPECT_EQ(LocalSegSize(seg, a), 100u);
    EXPECT_EQ(LocalSegAlloc(seg, LMEM_MOVEABLE, 2000), 0) << "the heap holds 1,024 bytes";
    // Size comes before flags here, the reverse of LocalSegAlloc. Growing from 100 to 400 bytes
    // must keep the handle.
    EXPECT_EQ(LocalSegReAlloc(seg, a, 400, LMEM_MOVEABLE | LMEM_ZEROINIT), a);
    EXPECT_EQ(LocalSegSize(seg, a), 400u);
    EXPECT_EQ(LocalSize(a), 0u) << "the block is not in the test module's own heap";
    // Zero means the block was freed; a failure hands the handle back.
    EXPECT_EQ(LocalSegFree(seg, a), 0);
    EXPECT_EQ(LocalSegFree(seg, a), a) << "a freed handle is refused";
    GlobalFree(seg);
    EXPECT_EQ(LocalSegAlloc(seg, LMEM_MOVEABLE, 10), 0) << "the heap went with its block";
}

TEST(SegmentHeap, AModulesInstanceNamesItsOwnHeap) {
    HINSTANCE self = w16_self_instance();
    // An instance handle serves as a segment too, and must lead to the same heap that this
    // module's own LocalSize and LocalFree use.
    HLOCAL h = LocalSegAlloc(self, LMEM_MOVEABLE | LMEM_ZEROINIT, 32);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LocalSize(h), 32u) << "the module's LocalSize sees the block";
    EXPECT_EQ(LocalFree(h), 0);
}

TEST(SegmentHeap, UnknownSegmentsAndBadRangesFail) {
    struct Row {
        const char* name;
        UINT seg;
    } rows[] = {{"zero", 0}, {"no block", 0x1234}, {"freed block", 0}};
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 64);
    GlobalFree(freed);
    // The freed handle is known only at run time, so it replaces the placeholder in the third row;
    // the index depends on the order of the rows.
    rows[2].seg = freed;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(LocalSegAlloc(r.seg, LMEM_MOVEABLE, 8), 0);
        EXPECT_EQ(LocalSegLock(r.seg, 0x10), nullptr);
        EXPECT_FALSE(LocalInit(r.seg, 0, 64));
    }
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE, 64);
    // The start lies past the end. The refusal must leave the block usable, since the next call
    // gives it a heap.
    EXPECT_FALSE(LocalInit(seg, 40, 20)) << "an empty range";
    EXPECT_TRUE(LocalInit(seg, 0, 60000)) << "a range past the block is cut to the block";
    EXPECT_EQ(LocalSegAlloc(seg, LMEM_MOVEABLE, 100), 0) << "a 64-byte heap";
    GlobalFree(seg);
}

// Sets and clears the kind and label settings of one drive for a test.
struct DriveSetting {
    // Kept as members so that the destructor unsets the same variables; the settings last only as
    // long as the object.
    std::string kind_name, label_name;
    DriveSetting(char letter, const char* kind, const char* label) {
        kind_name = std::string("W16_DRIVE_KIND_") + letter;
        label_name = std::string("W16_DRIVE_LABEL_") + letter;
        if (kind) setenv(kind_name.c_str(), kind, 1);
        if (label) setenv(label_name.c_str(), label, 1);
    }
    ~DriveSetting() {
        unsetenv(kind_name.c_str());
        unsetenv(label_name.c_str());
    }
};

TEST(DriveTable, KindsAsDriveTypeIoctlAndCdromCheckReportThem) {
    struct Row {
        const char* kind;
        UINT drive_type;
        int ioctl; // the IOCTL's answer
        // -1 marks the kinds whose IOCTL fails, where no device type is compared.
        int device_type;
        WORD cdrom;
    } rows[] = {
        {"floppy", DRIVE_REMOVABLE, 0, 7, 0},
        {"removable", DRIVE_REMOVABLE, 0, 5, 0},
        {"fixed", DRIVE_FIXED, 0, 5, 0},
        {"ramdisk", DRIVE_FIXED, DOSERR_INVALID_FUNCTION, -1, 0},
        {"network", DRIVE_REMOTE, DOSERR_INVALID_FUNCTION, -1, 0},
        {"cdrom", DRIVE_REMOTE, DOSERR_INVALID_FUNCTION, -1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        DriveSetting d('C', r.kind, nullptr);
        // Drive numbers differ by call: GetDriveType and DosCdromDriveCheck count A: as 0,
        // DosGetDeviceParams counts it as 1, so C: is 2 or 3.
        EXPECT_EQ(GetDriveType(2), r.drive_type);
        BYTE block[32];
        // The filler matches no expected type, so byte 1 passes only if the call wrote it.
        memset(block, 0xEE, sizeof block);
        EXPECT_EQ(DosGetDeviceParams(3, block, sizeof block), r.ioctl);
        if (r.device_type >= 0) {
            EXPECT_EQ(block[1], r.device_type);
        }
        WORD sig = 0;
        EXPECT_EQ(DosCdromDriveCheck(2, &sig), r.cdrom);
        EXPECT_EQ(sig, r.cdrom ? 0xADAD : 0) << "the extension answers only when it has a drive";
    }
    // The last row's setting was cleared at the end of its pass, so C: is back to its default.
    EXPECT_EQ(GetDriveType(2), (UINT)DRIVE_FIXED) << "C: is a hard disk by default";
    EXPECT_EQ(GetDriveType(25), (UINT)DRIVE_REMOTE) << "Z: is the host root, a network drive";
    EXPECT_EQ(GetDriveType(17), 0u) << "R: is not mapped";
    BYTE block[32];
    EXPECT_EQ(DosGetDeviceParams(18, block, sizeof block), DOSERR_INVALID_DRIVE);
    // With C: as a CD-ROM drive the extension answers, which separates "not this drive" from "no
    // extension".
    DriveSetting cd('C', "cdrom", nullptr);
    WORD sig = 0;
    EXPECT_EQ(DosCdromDriveCheck(25, &sig), 0) << "Z: is no CD-ROM drive";
    EXPECT_EQ(sig, 0xADAD) << "but the extension is present";
}

TEST(DriveTable, TheLabelSearchFindsTheLabelAlone) {
    DOSFINDDATA f;
    EXPECT_EQ(DosFindFirst("C:\\*.*", DOSATTR_VOLUME, &f), DOSERR_NO_MORE_FILES)
        << "no label by default";
    struct Row {
        // Labels come back in upper case, cut to 11 characters with a dot after the eighth: the 12
        // characters of ORVANEL3DISK become ORVANEL3.DIS. DISK 1 is short enough to need no dot.
        const char* label;
        const char* found;
    } rows[] = {{"orvanel", "ORVANEL"}, {"DISK 1", "DISK 1"}, {"ORVANEL3DISK", "ORVANEL3.DIS"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        DriveSetting d('C', nullptr, r.label);
        ASSERT_EQ(DosFindFirst("C:\\*.*", DOSATTR_VOLUME, &f), 0);
        EXPECT_STREQ(f.name, r.found);
        EXPECT_EQ(f.attrib, DOSATTR_VOLUME);
        EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);
        // The file search gets a record of its own.
        DOSFINDDATA files;
        int rc = DosFindFirst("C:\\*.*", DOSATTR_NORMAL, &files);
        while (rc == 0) {
            EXPECT_STRNE(files.name, r.found) << "a file search never reports the label";
            rc = DosFindNext(&files);
        }
    }
}

} // namespace
