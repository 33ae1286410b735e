// Writes the OLE presentation forms of kvolewriter.h field by field.
#include "kvolewriter.h"

namespace {

// A length-prefixed name: its length with the closing zero, the name, the zero.
void kvole_name(KvRec& r, const std::string& s) {
    r.le32((DWORD)s.size() + 1).text(s).u8(0);
}

} // namespace

KvBytes kvole_pres_stream(DWORD cf, const KvBytes& data, DWORD device, DWORD lie) {
    KvRec r;
    r.le32(0xFFFFFFFF).le32(cf).le32(device);
    if (device > 4 && device < 1024) r.pad(device - 4);
    r.le32(1).le32(0xFFFFFFFF).le32(0).le32(0).le32(2117).le32(1588);
    r.le32((DWORD)data.size() + lie).bytes(data);
    return r.data();
}

KvBytes kvole1_block(bool embedded, const std::string& cls, const KvBytes& data, DWORD native,
                     DWORD native_lie, const std::string& object_cls) {
    KvRec r;
    r.le32(0x0501).le32(embedded ? 2 : 1);
    kvole_name(r, object_cls);
    kvole_name(r, "C:\\PICS\\A.BMP");
    kvole_name(r, "");
    if (embedded) {
        r.le32(native + native_lie);
        for (DWORD i = 0; i < native; ++i) r.u8(i & 255);
    } else {
        kvole_name(r, "");
        r.le32(0).le32(0);
    }
    r.le32(0x0501).le32(5);
    kvole_name(r, cls);
    r.le32(2117).le32((DWORD)-1588);
    bool mf = cls == "METAFILEPICT";
    r.le32((DWORD)data.size() + (mf ? 8 : 0));
    if (mf) r.le16(8).le16(2117).le16(1588).le16(0);
    r.bytes(data);
    return r.data();
}
