// The drive table: what kind of drive each mapped letter is (diskette, other removable, hard
// disk, RAM disk, network, CD-ROM) and its volume label, from the settings W16_DRIVE_KIND_<letter>
// and W16_DRIVE_LABEL_<letter>; and the calls that report them: GetDriveType, DOS's generic
// IOCTL for the device parameters (INT 21h 440Dh, CX 0860h), the CD-ROM extension's drive check
// (INT 2Fh 150Bh) and the volume label that find-first with attribute 08h gives.
#include <strings.h>
#include <cstring>
#include <w16/dos.h>
#include "../kernel/kernel_private.h"

namespace {

enum DriveKind { DK_NONE, DK_FLOPPY, DK_REMOVABLE, DK_FIXED, DK_RAMDISK, DK_NETWORK, DK_CDROM };

// The setting's spellings of the kinds, in DriveKind order from DK_FLOPPY.
const char* const k_kind_names[] = {"floppy", "removable", "fixed", "ramdisk", "network", "cdrom"};

// The kind of a mapped drive (0 = A:): its setting, else A: and B: diskettes, Z: (the host
// root) a network drive and every other drive a hard disk; DK_NONE for an unmapped drive.
DriveKind drive_kind(int drive) {
    if (drive < 0 || drive > 25) return DK_NONE;
    char letter = (char)('A' + drive);
    if (w16_drive_root(letter).empty()) return DK_NONE;
    char name[] = "W16_DRIVE_KIND_A";
    name[sizeof name - 2] = letter;
    std::string v = w16_setting(name, "");
    for (size_t i = 0; i < sizeof k_kind_names / sizeof *k_kind_names; ++i)
        if (!strcasecmp(v.c_str(), k_kind_names[i])) return (DriveKind)(DK_FLOPPY + i);
    if (drive < 2) return DK_FLOPPY;
    return drive == 25 ? DK_NETWORK : DK_FIXED;
}

} // namespace

// 0 = A: ... 25 = Z:. Network drives and CD-ROM drives (which the CD-ROM extension makes look
// like network drives, as under Windows 3.1) are remote; RAM disks are fixed; an unmapped
// drive answers 0.
W16EXPORT UINT GetDriveType(int drive) {
    switch (drive_kind(drive)) {
    case DK_FLOPPY:
    case DK_REMOVABLE: return DRIVE_REMOVABLE;
    case DK_FIXED:
    case DK_RAMDISK: return DRIVE_FIXED;
    case DK_NETWORK:
    case DK_CDROM: return DRIVE_REMOTE;
    default: return 0;
    }
}

// The device parameter block of the generic IOCTL (category 08h, minor code 60h):
//   offset  size  meaning
//   0       1     special functions (0: the default parameters)
//   1       1     device type: 5 fixed disk, 7 1.44 MB diskette
//   2       2     device attributes: bit 0 set for media that cannot be removed
//   4       2     cylinders
//   6       1     media type
//   7       25    the BIOS parameter block (left 0)
// Filled for diskettes, other removable disks and hard disks; RAM disks, network and CD-ROM
// drives have no block-device driver that answers it (DOSERR_INVALID_FUNCTION), nor has an
// unmapped drive (DOSERR_INVALID_DRIVE). drive counts 1 = A:, as BL did.
W16EXPORT int DosGetDeviceParams(int drive, BYTE* block, UINT size) {
    DriveKind k = drive_kind(drive - 1);
    if (k == DK_NONE) return DOSERR_INVALID_DRIVE;
    if (k != DK_FLOPPY && k != DK_REMOVABLE && k != DK_FIXED) return DOSERR_INVALID_FUNCTION;
    if (!block || size < 7) return DOSERR_INVALID_FUNCTION;
    memset(block, 0, size);
    block[1] = k == DK_FLOPPY ? 7 : 5;
    block[2] = k == DK_FIXED ? 1 : 0;
    block[4] = k == DK_FLOPPY ? 80 : 0;
    return 0;
}

// The CD-ROM extension's drive check (drive 0 = A:): non-zero when the drive is one of its CD-ROM
// drives; *signature receives 0ADADh when the extension is present (some drive is a CD-ROM
// drive), else it is left as it was, as BX was when no extension answered.
W16EXPORT WORD DosCdromDriveCheck(int drive, WORD* signature) {
    bool present = false;
    for (int d = 0; d < 26 && !present; ++d) present = drive_kind(d) == DK_CDROM;
    if (!present) return 0;
    if (signature) *signature = 0xADAD;
    return drive_kind(drive) == DK_CDROM ? 1 : 0;
}

// The volume label of a drive (0 = A:) as find-first reports it: up to 11 characters in upper
// case, a dot after the eighth when it is longer; false when the drive has none.
bool w16_drive_label(int drive, std::string* out) {
    if (drive_kind(drive) == DK_NONE) return false;
    char name[] = "W16_DRIVE_LABEL_A";
    name[sizeof name - 2] = (char)('A' + drive);
    std::string v = w16_dos_upper(w16_setting(name, ""));
    if (v.size() > 11) v.resize(11);
    if (v.empty()) return false;
    *out = v.size() > 8 ? v.substr(0, 8) + "." + v.substr(8) : v;
    return true;
}
