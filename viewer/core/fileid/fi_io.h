// The I/O objects and localized strings identification uses: the headers of KV89UT and KV89LO.
#pragma once

#include <kvio.h>
#include <kvlocal.h>
