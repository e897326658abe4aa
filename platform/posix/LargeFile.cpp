/*
 * Passes 64-bit file positions to fseeko and ftello, which take off_t offsets.
 */
#include "platform/LargeFile.h"

namespace Platform {

bool SeekTo(std::FILE* file, std::int64_t offset, int origin) {
    return fseeko(file, offset, origin) == 0;
}

std::int64_t Tell(std::FILE* file) {
    return ftello(file);
}

} // namespace Platform
