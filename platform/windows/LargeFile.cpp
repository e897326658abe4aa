/*
 * Passes 64-bit file positions to the C runtime's _fseeki64 and _ftelli64.
 */
#include "platform/LargeFile.h"

namespace Platform {

bool SeekTo(std::FILE* file, std::int64_t offset, int origin) {
    return _fseeki64(file, offset, origin) == 0;
}

std::int64_t Tell(std::FILE* file) {
    return _ftelli64(file);
}

} // namespace Platform
