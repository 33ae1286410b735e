// The OLE bridge: its byte array and OLE 1 stream over I/O objects, the record's interface parts,
// the close notice checked against the loaded records, the crop and aspect arithmetic, the
// entries' answers when OLE is not installed, and load, draw, activate, free and shutdown with
// the stand-in OLE 2 run time in the system directory.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <kvdeproto.h>
#include <kvcfbwriter.h>
#include <kvolewriter.h>
#include <ole2standin.h>
#include <kvmemio.h>
#include <w16test.h>
#include <w16/impl/kernel_impl.h>
#include <so_text.h>
#include "ole_bridge.h"

extern "C" {
DWORD _OLESTREAMGET(OLESTREAM* stream, void* buf, DWORD count);
DWORD _OLESTREAMPUT(OLESTREAM* stream, const void* buf, DWORD count);
}

namespace {

// Byte i holds the value i, so a byte read back names the offset it came from: a 4 at the start of
// a buffer was read at offset 4. Values repeat from 256 bytes on.
std::vector<BYTE> bytes_0_to(int n) {
    std::vector<BYTE> v((size_t)n);
    for (int i = 0; i < n; ++i) v[(size_t)i] = (BYTE)i;
    return v;
}

// Builds a 64-bit offset from its two halves, low half first; a high half of 1 alone means offset
// 4 GB.
ULARGE_INTEGER at(DWORD low, DWORD high = 0) {
    return ULARGE_INTEGER{low, high};
}

TEST(OleLockBytes, ReadsTheObjectAndRefusesEverythingElse) {
    KvMemIo m = kvmemio_kept(bytes_0_to(10));
    // The byte array only borrows the I/O object, so m has to outlive lb; the close count checked
    // at the end shows it was not closed.
    ILockBytes* lb = ole_lockbytes_new(kvmemio_obj(&m));
    ASSERT_NE(lb, nullptr);
    const ILockBytesVtbl* v = lb->lpVtbl;
    BYTE buf[8] = {};
    // No read below gives 99, so a correct count can only have been stored by the call.
    DWORD done = 99;
    EXPECT_EQ(v->ReadAt(lb, at(4), buf, 4, &done), S_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[3], 7);
    // Past the end: fewer bytes, then none.
    EXPECT_EQ(v->ReadAt(lb, at(8), buf, 8, &done), S_OK);
    // Ten bytes hold offsets 0 to 9, so a request for 8 at offset 8 gets bytes 8 and 9. A short
    // read still answers S_OK, and the caller has to look at the count.
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(buf[1], 9);
    // An offset beyond 4 GB is a failed read of 0 bytes.
    EXPECT_EQ(v->ReadAt(lb, at(0, 1), buf, 4, &done), E_FAIL);
    // If the high half were dropped, this offset would become 0 and the call would read 4 bytes.
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(v->WriteAt(lb, at(0), buf, 4, &done), (HRESULT)0x80000008L);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(v->Flush(lb), S_OK);
    EXPECT_EQ(v->SetSize(lb, at(100)), S_OK);
    STATSTG st;
    // The fill makes the zeros expected below prove that Stat wrote those fields: one it skipped
    // would read 0xABABABAB.
    memset(&st, 0xAB, sizeof st);
    EXPECT_EQ(v->Stat(lb, &st, 0), S_OK);
    EXPECT_EQ(st.pwcsName, nullptr);
    EXPECT_EQ(st.type, 3u);
    // The size is given as 0 although the object holds 10 bytes, and the earlier SetSize of 100
    // does not show either. A caller cannot learn the length from Stat.
    EXPECT_EQ(st.cbSize.LowPart, 0u);
    EXPECT_EQ(st.cbSize.HighPart, 0u);
    EXPECT_EQ(st.grfMode, 32u);
    EXPECT_EQ(st.grfLocksSupported, 0u);
    EXPECT_EQ(st.mtime.dwLowDateTime, 0u);
    // Itself for IUnknown and ILockBytes, with a reference each; nothing else.
    void* out = nullptr;
    EXPECT_EQ(v->QueryInterface(lb, &IID_ILockBytes, &out), S_OK);
    EXPECT_EQ(out, lb);
    EXPECT_EQ(v->QueryInterface(lb, &IID_IUnknown, &out), S_OK);
    // Set to something other than null, so that the null check shows the refused query cleared it.
    out = lb;
    EXPECT_EQ(v->QueryInterface(lb, &IID_IStorage, &out), (HRESULT)0x80000004L);
    EXPECT_EQ(out, nullptr);
    // The count starts at 1, the two successful queries make it 3 and this call makes it 4. The
    // refused query added nothing; had it done so, the answer here would be 5.
    EXPECT_EQ(v->AddRef(lb), 4u);
    EXPECT_EQ(v->Release(lb), 3u);
    EXPECT_EQ(v->Release(lb), 2u);
    EXPECT_EQ(v->Release(lb), 1u);
    EXPECT_EQ(v->Release(lb), 0u); // the block is freed
    EXPECT_EQ(m.closes, 0);        // the I/O object stays the caller's
}

TEST(OleStream, GetReadsTheSourceAndPutWritesNothing) {
    HGLOBAL block = ole_stream_new();
    ASSERT_NE(block, (HGLOBAL)0);
    // The block is moveable, so s holds only while the block is locked. It is fetched again after
    // the unlock because the block may have moved by then.
    OLESTREAM* s = ole_stream_lock(block);
    BYTE buf[8] = {};
    EXPECT_EQ(s->lpstbl->Get(s, buf, 4), 0u); // no I/O object yet
    GlobalUnlock(block);
    KvMemIo m = kvmemio_kept(bytes_0_to(6));
    // The block stores just the handle to the I/O object, so m has to stay alive for as long as
    // Get is called.
    ole_stream_source(block, kvmemio_obj(&m));
    s = ole_stream_lock(block);
    // Get takes no offset: the position is the I/O object's own and moves on with each read. Of
    // the six bytes, the first call takes 0 to 3, the second gets just 4 and 5 although it asks
    // for 8, and the third gets none.
    EXPECT_EQ(s->lpstbl->Get(s, buf, 4), 4u);
    EXPECT_EQ(buf[3], 3);
    EXPECT_EQ(s->lpstbl->Get(s, buf, 8), 2u);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(s->lpstbl->Get(s, buf, 8), 0u);
    EXPECT_EQ(s->lpstbl->Put(s, buf, 8), 0u);
    GlobalUnlock(block);
    ole_stream_free(block);
}

TEST(OleCrop, WidensByTheCropsKeepsTheAspectAndCentres) {
    // Crops are in units of the picture's own size and are scaled to the rectangle. Own width 100
    // less 25 on either side leaves 50 units to fill 100 pixels, a scale of 2, so each edge moves
    // out by 50, giving -50 to 150. In the last row 0x7FFFFFFF less 0x7FFFFFFD less 1 leaves one
    // unit for 30000 pixels, which would put the left edge far beyond what a 32-bit coordinate can
    // hold.
    struct Case {
        const char* what;
        // The values run own width, own height, then the left, top, right and bottom crops, then
        // the flags.
        OLECROP crop;
        RECT dev;
        BOOL ok;
        RECTL out;
    } cases[] = {
        {"no crops", {100, 50, 0, 0, 0, 0, 0}, {10, 20, 110, 70}, TRUE, {10, 20, 110, 70}},
        {"left and right crops scaled to the rectangle",
         {100, 100, 25, 0, 25, 0, 0},
         {0, 0, 100, 100},
         TRUE,
         {-50, 0, 150, 100}},
        {"top and bottom crops",
         {100, 100, 0, 10, 0, 40, 0},
         {0, 0, 50, 50},
         TRUE,
         {0, -10, 50, 90}},
        {"keep aspect narrows the width",
         {100, 50, 0, 0, 0, 0, SOOBJF_ASPECT},
         {0, 0, 200, 50},
         TRUE,
         {0, 0, 100, 50}},
        {"keep aspect narrows the height",
         {100, 50, 0, 0, 0, 0, SOOBJF_ASPECT},
         {0, 0, 100, 100},
         TRUE,
         {0, 0, 100, 50}},
        {"keep aspect and centre",
         {100, 50, 0, 0, 0, 0, SOOBJF_ASPECT | SOOBJF_CENTRE},
         {0, 0, 100, 100},
         TRUE,
         {0, 25, 100, 75}},
        {"centre alone changes nothing",
         {100, 50, 0, 0, 0, 0, SOOBJF_CENTRE},
         {0, 0, 100, 100},
         TRUE,
         {0, 0, 100, 100}},
        {"natural size 0", {0, 50, 0, 0, 0, 0, 0}, {0, 0, 100, 100}, FALSE, {}},
        {"crops as large as the size", {100, 50, 60, 0, 40, 0, 0}, {0, 0, 100, 100}, FALSE, {}},
        {"negative crop", {100, 50, -1, 0, 0, 0, 0}, {0, 0, 100, 100}, FALSE, {}},
        {"empty rectangle", {100, 50, 0, 0, 0, 0, 0}, {5, 5, 5, 50}, FALSE, {}},
        {"crops that throw the picture out of range",
         {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFD, 0, 1, 0, SOOBJF_ASPECT},
         {0, 0, 30000, 30000},
         FALSE,
         {}},
    };
    for (const Case& c : cases) {
        // No case expects 1, 2, 3 or 4 as an edge, so a bound that was not written shows up. For a
        // refused case only the answer is checked, not what became of the bounds.
        RECTL out{1, 2, 3, 4};
        EXPECT_EQ(ole_crop_bounds(&c.crop, &c.dev, &out), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(out.left, c.out.left) << c.what;
        EXPECT_EQ(out.top, c.out.top) << c.what;
        EXPECT_EQ(out.right, c.out.right) << c.what;
        EXPECT_EQ(out.bottom, c.out.bottom) << c.what;
    }
}

TEST(OleParts, HandOutEachOtherAndCountWithoutFreeing) {
    OLEOBJREC rec;
    memset(&rec, 0, sizeof rec);
    // Each part gets its method table, a count of 0 and a pointer back to the record. That pointer
    // is how a query on one part reaches the other two.
    ole_parts_init(&rec);
    // The casts work because a part begins with its method table pointer, as an interface does for
    // its callers.
    IUnknown* unk = (IUnknown*)&rec.unknown;
    IAdviseSink* sink = (IAdviseSink*)&rec.sink;
    IOleClientSite* site = (IOleClientSite*)&rec.site;
    void* out = nullptr;
    EXPECT_EQ(unk->lpVtbl->QueryInterface(unk, &IID_IOleClientSite, &out), S_OK);
    EXPECT_EQ(out, &rec.site);
    EXPECT_EQ(site->lpVtbl->QueryInterface(site, &IID_IAdviseSink, &out), S_OK);
    EXPECT_EQ(out, &rec.sink);
    EXPECT_EQ(sink->lpVtbl->QueryInterface(sink, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, &rec.unknown);
    // The reference is counted on the part handed out, not on the part that was asked. The three
    // queries each returned a different part, so each count is 1.
    EXPECT_EQ(rec.site.refs, 1u);
    EXPECT_EQ(rec.sink.refs, 1u);
    EXPECT_EQ(rec.unknown.refs, 1u);
    out = &rec;
    EXPECT_EQ(unk->lpVtbl->QueryInterface(unk, &IID_IOleObject, &out), (HRESULT)0x80000004L);
    EXPECT_EQ(out, nullptr);
    // The site starts from the 1 its query left, goes to 2 and comes back to 0. One more release
    // stays at 0, where an unsigned count taken lower would wrap to 4294967295.
    EXPECT_EQ(site->lpVtbl->AddRef(site), 2u);
    EXPECT_EQ(site->lpVtbl->Release(site), 1u);
    EXPECT_EQ(site->lpVtbl->Release(site), 0u);
    EXPECT_EQ(site->lpVtbl->Release(site), 0u);
    EXPECT_EQ(site->lpVtbl->Release(nullptr), 0u);
    EXPECT_EQ(site->lpVtbl->SaveObject(site), S_OK);
    EXPECT_EQ(site->lpVtbl->ShowObject(site), S_OK);
    EXPECT_EQ(site->lpVtbl->OnShowWindow(site, TRUE), S_OK);
    out = &rec;
    // Both methods refuse but still clear the out pointer, so a caller that ignores the answer
    // does not go on to use an old value.
    EXPECT_EQ(site->lpVtbl->GetMoniker(site, 0, 0, &out), (HRESULT)0x80000001L);
    EXPECT_EQ(out, nullptr);
    out = &rec;
    EXPECT_EQ(site->lpVtbl->GetContainer(site, &out), (HRESULT)0x80000001L);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(site->lpVtbl->RequestNewObjectLayout(site), (HRESULT)0x80000001L);
}

// An object or storage that only counts its releases.
struct Counted {
    // This has to be the first field, since a Counted is cast to both IUnknown and IStorage. The
    // short three-entry table is enough for the storage too: releasing a record calls nothing but
    // Release, which is the third entry in either interface.
    const IUnknownVtbl* vtbl;
    int releases;
};
HRESULT counted_qi(void*, REFIID, void** out) {
    *out = nullptr;
    return E_NOINTERFACE;
}
DWORD counted_addref(void*) {
    return 1;
}
DWORD counted_release(void* self) {
    // Nothing is freed, as the test keeps these objects on its stack and reads the count
    // afterwards.
    ++((Counted*)self)->releases;
    return 0;
}
const IUnknownVtbl k_counted = {counted_qi, counted_addref, counted_release};

TEST(OleParts, CloseNoticeReleasesOnlyALoadedRecord) {
    Counted object{&k_counted, 0}, storage{&k_counted, 0};
    OLEOBJREC rec;
    memset(&rec, 0, sizeof rec);
    ole_parts_init(&rec);
    rec.object = (IUnknown*)&object;
    rec.storage = (IStorage*)&storage;
    rec.active = 1;
    IAdviseSink* sink = (IAdviseSink*)&rec.sink;
    // Not (or no longer) loaded: the notice touches nothing.
    sink->lpVtbl->OnClose(sink);
    // The notice looks for a loaded record whose sink has this address. The list does not hold
    // this record yet, so it returns without reading the part.
    EXPECT_EQ(rec.active, 1);
    EXPECT_EQ(object.releases, 0);
    ole_record_add(&rec);
    EXPECT_TRUE(ole_record_live(&rec));
    sink->lpVtbl->OnClose(sink);
    // The record leaves the list before its object and storage are released, so a further notice
    // arriving during those releases would already find nothing.
    EXPECT_EQ(rec.active, 0);
    EXPECT_EQ(object.releases, 1);
    EXPECT_EQ(storage.releases, 1);
    EXPECT_EQ(rec.object, nullptr);
    EXPECT_EQ(rec.storage, nullptr);
    EXPECT_FALSE(ole_record_live(&rec));
    // A second notice after the release finds nothing.
    sink->lpVtbl->OnClose(sink);
    EXPECT_EQ(object.releases, 1);
}

// This relies on there being no OLE2.DLL in the system directory. The fixture further down puts
// one there for each of its tests and removes it again at the end.
TEST(OleEntries, WithoutAnOleRunTimeNothingLoads) {
    KvMemIo m = kvmemio_kept(bytes_0_to(64));
    OLELIBSTATE lib;
    memset(&lib, 0, sizeof lib);
    OLEVIEW view{&lib, kvmemio_obj(&m), 0};
    std::vector<BYTE> objrec(DEOBJ_MSGSIZE, 0);
    kv_put16(objrec.data() + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(objrec.data() + SOOBJ_KIND, SOOBJK_OLE1);
    kv_put32(objrec.data() + SOOBJ_DATAOFFSET, 0);
    kv_put32(objrec.data() + SOOBJ_DATALENGTH, 64);
    OLEOBJREC rec;
    // With the record full of 0xFF, the checks on loaded, active and cleared pass only if the load
    // writes those fields. The two pointers start as null instead, like a record that holds
    // nothing.
    memset(&rec, 0xFF, sizeof rec);
    rec.object = nullptr;
    rec.storage = nullptr;
    EXPECT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &rec), 0);
    // The flag is set although the load answered 0, so it does not mean the record has an object.
    EXPECT_EQ(rec.loaded, 1);
    EXPECT_EQ(rec.active, 0);
    EXPECT_EQ(rec.cleared, 0);
    EXPECT_EQ(rec.storage, nullptr);
    EXPECT_EQ(lib.initialised, 0);
    // Without an object, draw and activate answer 0, while free and shutdown answer 1 even though
    // OLE was never initialised.
    EXPECT_EQ(OLEDRAWOLEOBJECTNP(&view, objrec.data(), &rec), 0);
    EXPECT_EQ(OLEACTIVATEOLEOBJECTNP(&view, objrec.data(), &rec), 0);
    EXPECT_EQ(OLEFREEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    EXPECT_EQ(OLEDEINITOLENP(&view, &lib), 1);
    EXPECT_EQ(m.closes, 0);
}

TEST(OleEntries, TheModuleServesItsFiveOrdinals) {
    std::string dos = w16_host_to_dos(w16test_bin("KV89OLE.DLL"));
    HINSTANCE h = LoadLibrary(dos.c_str());
    // LoadLibrary reports failure with a value below 32, so a test against null would not be
    // enough.
    ASSERT_GE((uintptr_t)h, 32u);
    for (int ord = OLEORD_FIRST; ord < OLEORD_FIRST + OLEORD_COUNT; ++ord)
        EXPECT_NE(GetProcAddress(h, MAKEINTRESOURCE(ord)), nullptr) << ord;
    // The ordinal just past the last one has to be absent, so exporting a further entry means
    // raising OLEORD_COUNT as well.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(OLEORD_FIRST + OLEORD_COUNT)), nullptr);
    FreeLibrary(h);
}

TEST(OleEntries, SubStorageNamesFollowTheObjectNumber) {
    char name[32];
    ole_substorage_name(0, name, sizeof name);
    EXPECT_STREQ(name, "KVXVWObject0");
    // The largest 32-bit number shows that the name is formatted unsigned; as a signed number it
    // would end in -1.
    ole_substorage_name(4294967295u, name, sizeof name);
    EXPECT_STREQ(name, "KVXVWObject4294967295");
}

// ---- with the stand-in OLE 2 run time in the system directory ----

// A graphic-object record of an object numbered n drawn at 10,10 - 50,40.
std::vector<BYTE> object_record(DWORD kind, DWORD number) {
    std::vector<BYTE> r(DEOBJ_MSGSIZE, 0);
    kv_put16(r.data() + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(r.data() + SOOBJ_KIND, kind);
    kv_put32(r.data() + SOOBJ_OWNWIDTH, 100);
    kv_put32(r.data() + SOOBJ_OWNHEIGHT, 100);
    // The rectangle is four 16-bit values two bytes apart: left, top, right and bottom.
    kv_put16(r.data() + DEOBJ_RECT, 10);
    kv_put16(r.data() + DEOBJ_RECT + 2, 10);
    kv_put16(r.data() + DEOBJ_RECT + 4, 50);
    kv_put16(r.data() + DEOBJ_RECT + 6, 40);
    kv_put32(r.data() + DEOBJ_NUMBER, number);
    return r;
}

class OleRunTime : public testing::Test {
  protected:
    std::string sys = w16test_root() + "/WINDOWS/SYSTEM";
    OLELIBSTATE lib{};
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old = 0;

    void SetUp() override {
        std::filesystem::create_directories(sys);
        std::filesystem::copy_file(w16test_test_bin("OLE2.DLL"), sys + "/OLE2.DLL",
                                   std::filesystem::copy_options::overwrite_existing);
        HDC screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made from the screen's context, because a new memory context holds a
        // monochrome bitmap and one compatible with that would lose the colours the pixel checks
        // read.
        bm = CreateCompatibleBitmap(screen, 64, 64);
        ReleaseDC(0, screen);
        old = SelectObject(dc, bm);
        // A new bitmap's contents are undefined, and the clipping checks expect white outside the
        // object.
        RECT all{0, 0, 64, 64};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    void TearDown() override {
        OLEVIEW v{&lib, nullptr, 0};
        OLEDEINITOLENP(&v, &lib);
        EXPECT_EQ(GetModuleHandle("OLE2"), (HINSTANCE)0) << "the run time is freed at shutdown";
        // The first bitmap goes back in before the deletes, since a bitmap cannot be deleted while
        // it is selected into a context.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        std::filesystem::remove(sys + "/OLE2.DLL");
    }
    // The stand-in's counts, while it is loaded.
    OLE2STANDIN* counts() {
        // The module is looked up on each call, and the answer is null until the bridge or a test
        // has loaded it. The counts belong to the run time, so a pointer to them is not to be used
        // after the shutdown that frees it.
        HINSTANCE h = GetModuleHandle("OLE2");
        auto fn = h ? (OLE2STANDINFN)GetProcAddress(h, "OLE2STANDIN_STATE") : nullptr;
        return fn ? fn() : nullptr;
    }
    // An OLE 1 object of class cls that is the whole document doc, numbered n.
    KvMemIo doc;
    std::vector<BYTE> ole1_object(const char* cls, DWORD number) {
        // The bytes live in the fixture because the view reads them through its I/O object during
        // later calls. A second call replaces them, so a test can have one such object at a time.
        doc = kvmemio_kept(kvole1_block(true, "DIB", bytes_0_to(8), 5, 0, cls));
        std::vector<BYTE> r = object_record(SOOBJK_OLE1, number);
        kv_put32(r.data() + SOOBJ_DATALENGTH, (DWORD)doc.data.size());
        return r;
    }
    int server_close() {
        HINSTANCE h = GetModuleHandle("OLE2");
        // Answers -1 when the run time is not loaded.
        auto fn = h ? (OLE2SERVERCLOSEFN)GetProcAddress(h, "OLE2STANDIN_SERVERCLOSE") : nullptr;
        return fn ? fn() : -1;
    }
};

// An OLE 1 object of the whole document: converted once into its sub-storage (a second load of
// the same object reuses it), drawn in its class's colour inside its rectangle only, activated,
// closed without saving and released when freed; shutdown uninitialises and frees OLE.
TEST_F(OleRunTime, Ole1ObjectLoadsDrawsActivatesAndFrees) {
    std::vector<BYTE> objrec = ole1_object(OLE2SI_OLE1_PREFIX "FF0000", 7);
    OLEVIEW view{&lib, kvmemio_obj(&doc), dc};
    OLEOBJREC rec{}, again{};
    ASSERT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    OLE2STANDIN* c = counts();
    ASSERT_NE(c, nullptr);
    // The first load is what initialises OLE; the test makes no separate call for it.
    EXPECT_EQ(lib.initialised, 1);
    EXPECT_EQ(c->initialize, 1);
    EXPECT_EQ(c->create_docfile, 1);
    EXPECT_EQ(c->convert, 1);
    EXPECT_EQ(c->load, 1);
    EXPECT_EQ(c->contained, 1);
    EXPECT_EQ(c->advise, 1);
    EXPECT_EQ(c->view_advise, 1);
    EXPECT_TRUE(ole_record_live(&rec));

    EXPECT_EQ(OLEDRAWOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    EXPECT_EQ(c->draw, 1);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    // Right and bottom are exclusive: with the rectangle 10,10 to 50,40 the last painted pixel is
    // 49,39, while x of 50 and x of 9 lie just outside.
    EXPECT_EQ(GetPixel(dc, 49, 39), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 20), RGB(255, 255, 255)) << "clipped to the rectangle";
    EXPECT_EQ(GetPixel(dc, 9, 20), RGB(255, 255, 255));

    // A second record for the same object number gets its own object from the shared sub-storage.
    // Freeing it has to leave the first record usable, as the activation below shows.
    ASSERT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &again), 1);
    EXPECT_EQ(c->convert, 1) << "the sub-storage is reused";
    EXPECT_EQ(c->load, 2);
    EXPECT_EQ(OLEFREEOLEOBJECTNP(&view, objrec.data(), &again), 1);

    EXPECT_EQ(OLEACTIVATEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    EXPECT_EQ(c->verb, 1);
    EXPECT_EQ(rec.active, 1);
    EXPECT_EQ(OLEFREEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    // Two records have been freed by now but only one close is counted, as the other was never
    // activated.
    EXPECT_EQ(c->close, 1) << "an active object is closed";
    EXPECT_EQ(rec.active, 0);
    EXPECT_EQ(rec.object, nullptr);
    EXPECT_EQ(rec.storage, nullptr);
    EXPECT_EQ(c->objects_made, 2);
    EXPECT_EQ(c->objects_freed, 2);
    // The parts' counts free nothing when they reach 0, so a reference left behind would show
    // nowhere but here.
    EXPECT_EQ(rec.site.refs, 0u) << "every reference handed out was given back";
    EXPECT_EQ(rec.sink.refs, 0u);

    EXPECT_EQ(OLEDEINITOLENP(&view, &lib), 1);
    EXPECT_EQ(lib.initialised, 0);
    EXPECT_EQ(doc.closes, 0);
}

// A compound file with the object's storage at ObjectPool\_1 of the class given.
std::vector<BYTE> ole2_document(const CLSID& cls) {
    KvCfbNode obj{"_1", true};
    memcpy(obj.clsid, &cls, 16); // a class id is stored little-endian, as the structure lies
    // The hex escape ends at the O, which is not a hex digit, so the name is the byte 1 followed
    // by Ole.
    obj.kids.push_back(KvCfbNode{"\x01Ole", false, std::vector<BYTE>(20, 0)});
    KvCfbNode top{"ObjectPool", true};
    top.kids.push_back(obj);
    return kvcfb_write({top}, KvCfbOptions{});
}

CLSID standin_class(DWORD colour) {
    // The colour is the first field of the class id, with red in the high byte: 0x0000FF is drawn
    // as RGB(0, 0, 255), blue, not the red that the same number means as a COLORREF.
    CLSID id{colour, OLE2SI_DATA2, OLE2SI_DATA3, OLE2SI_DATA4};
    return id;
}

// An OLE 2 object's storage is copied out of the document's own compound file and drawn; an
// object the run time has no server for, a path that names no storage and one deeper than ten
// levels load nothing, and leave no storage open.
TEST_F(OleRunTime, Ole2ObjectsLoadFromTheDocumentsStorage) {
    struct Case {
        const char* what;
        CLSID cls;
        // The doubled backslashes are single ones in the path. The empty name case therefore has
        // two in a row, with a level of no characters between them, and A to K makes eleven
        // levels, one over the limit.
        const char* path;
        WORD loaded;
    } cases[] = {
        {"the stand-in's class", standin_class(0x0000FF), "ObjectPool\\_1", 1},
        {"a class without a server", CLSID{0x00020810, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
         "ObjectPool\\_1", 0},
        {"a missing storage", standin_class(0x0000FF), "ObjectPool\\_2", 0},
        {"an empty name", standin_class(0x0000FF), "ObjectPool\\\\_1", 0},
        {"eleven levels", standin_class(0x0000FF), "A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K", 0},
    };
    DWORD number = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        KvMemIo m = kvmemio_kept(ole2_document(k.cls));
        OLEVIEW view{&lib, kvmemio_obj(&m), dc};
        // OLE stays initialised across the loop, so each case takes a new object number and with
        // it a sub-storage name no earlier case has used.
        std::vector<BYTE> objrec = object_record(SOOBJK_OLE2, number++);
        kv_put32(objrec.data() + SOOBJ_SOURCE2, SOOBJD_STORAGE);
        // The path's offset is defined for the first source, which starts at SOOBJ_DATAKIND.
        // Subtracting that start gives its place within a source, and adding SOOBJ_SOURCE2 moves
        // it to the second one.
        lstrcpy((char*)objrec.data() + SOOBJ_SOURCE2 + SOOBJ_STREAMPATH - SOOBJ_DATAKIND, k.path);
        OLEOBJREC rec{};
        EXPECT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &rec), k.loaded);
        OLE2STANDIN* c = counts();
        // An object that fails to load does not unload the run time, unlike a failed
        // initialisation.
        ASSERT_NE(c, nullptr);
        if (k.loaded) {
            EXPECT_EQ(OLEDRAWOLEOBJECTNP(&view, objrec.data(), &rec), 1);
            EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 255));
        } else {
            EXPECT_EQ(rec.object, nullptr);
            EXPECT_EQ(rec.storage, nullptr);
        }
        // Free answers 1 for a record whose load failed too, so a caller can free without looking
        // at the load's answer.
        EXPECT_EQ(OLEFREEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
        EXPECT_EQ(c->document_storages, 0) << "every storage of the document is let go";
        EXPECT_EQ(m.closes, 0);
    }
}

// The server closing an active object (its close notice) leaves the record inactive and
// without its object; a later free finds nothing to close. A verb that fails leaves the record
// inactive.
TEST_F(OleRunTime, TheServerClosingReleasesTheObject) {
    std::vector<BYTE> objrec = ole1_object(OLE2SI_OLE1_PREFIX "00ff00", 3);
    OLEVIEW view{&lib, kvmemio_obj(&doc), dc};
    OLEOBJREC rec{};
    ASSERT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    OLE2STANDIN* c = counts();
    // This can be set only after the load, because until then the run time is not in memory and
    // counts() is null.
    c->fail_verb = TRUE;
    EXPECT_EQ(OLEACTIVATEOLEOBJECTNP(&view, objrec.data(), &rec), 0);
    EXPECT_EQ(rec.active, 0);
    c->fail_verb = FALSE;
    // The failed verb left the object in place, so the same record can be activated without
    // loading it again.
    ASSERT_EQ(OLEACTIVATEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    EXPECT_EQ(server_close(), 1);
    EXPECT_EQ(rec.active, 0);
    EXPECT_EQ(rec.object, nullptr);
    // The object is already freed here, before the free call: the close notice reached the
    // record's sink and released it.
    EXPECT_EQ(c->objects_freed, 1);
    EXPECT_FALSE(ole_record_live(&rec));
    EXPECT_EQ(OLEFREEOLEOBJECTNP(&view, objrec.data(), &rec), 1);
    // The notice also cleared active, so the free has no reason to ask the object to close.
    EXPECT_EQ(c->close, 0) << "nothing left to close";
}

// OLE that will not initialise: nothing loads and the run time is let go at once.
TEST_F(OleRunTime, FailedInitialisationLeavesNothing) {
    std::vector<BYTE> objrec = ole1_object(OLE2SI_OLE1_PREFIX "FF0000", 1);
    OLEVIEW view{&lib, kvmemio_obj(&doc), dc};
    // The test takes its own use of the module first. That makes the failure switch reachable
    // before the bridge initialises OLE, and keeps the counts readable after the bridge has let
    // go.
    HINSTANCE h = LoadLibrary(w16_host_to_dos(sys + "/OLE2.DLL").c_str());
    ASSERT_GE((uintptr_t)h, 32u);
    counts()->fail_initialize = TRUE;
    OLEOBJREC rec{};
    EXPECT_EQ(OLELOADOLEOBJECTNP(&view, objrec.data(), &rec), 0);
    EXPECT_EQ(lib.initialised, 0);
    EXPECT_EQ(counts()->initialize, 1);
    // The 1 is the test's own use; 2 would mean the bridge had kept one.
    EXPECT_EQ(GetModuleUsage(h), 1) << "the bridge let its use go";
    counts()->fail_initialize = FALSE;
    // Gives back the test's use, without which TearDown would still find the module loaded.
    FreeLibrary(h);
}

} // namespace
