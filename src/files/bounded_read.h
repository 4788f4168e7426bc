// Reading a whole file that the program wrote itself, with a ceiling on its size, so a misplaced
// file (a disk image, a device) is refused instead of read into memory.
#pragma once

#include <cstdint>
#include <string>

namespace kvr {

struct BoundedRead {
    std::string bytes;
    std::string problem;  // empty when the file was read; else why not, as a clause after "because"
    bool tooLarge = false;  // the problem is the size, so the caller may say what the limit is for
};

// Refuses a folder, a device or other non-regular file, and a file larger than maxBytes, also when
// it grows between the size check and the read.
BoundedRead readBoundedFile(const std::string& path, std::int64_t maxBytes);

}  // namespace kvr
