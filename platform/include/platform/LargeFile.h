#pragma once

#include <cstdint>
#include <cstdio>

namespace Platform {

// Positions in files beyond 2 GB, which the C library's long cannot hold on every system.
[[nodiscard]] bool SeekTo(std::FILE* file, std::int64_t offset, int origin);
// The position, or -1 on failure.
std::int64_t Tell(std::FILE* file);

} // namespace Platform
