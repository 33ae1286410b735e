// Hand-built sample files for the identification tests, written as "offset:bytes" pieces:
// "0:31 BE 00|96:00" puts those bytes at those offsets over zeros; 'text' puts characters.
#pragma once

#include <string>
#include <vector>
#include <w16/types.h>

std::vector<BYTE> sample(const std::string& pieces, size_t size = 0);
