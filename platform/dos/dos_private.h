// Helpers the files of platform/dos share with one another and with the kernel's file services.
#pragma once

#include <string>
#include <w16/types.h>

// The capacity W16_DISKSIZE_<letter> gives drive (0 = A:); false when the drive has none.
bool w16_disk_capacity(int drive, unsigned long long* bytes);
// The bytes the regular files under the drive's root hold.
unsigned long long w16_disk_used(int drive);
