#pragma once

// The time stamp of a log record. The thread that writes the record only reads the system's clock in
// UTC, a fraction of what reading the local time costs; the log writer's thread turns it into the local
// time that the line and its file name show.

#include <windows.h>

#include <cstdint>

namespace Orvo {

// Now, in UTC.
FILETIME RecordTime();

// The local time at that moment, as reading the local time then would have given it.
SYSTEMTIME ToLocalTime(const FILETIME& utc);

// The same for the one thread that meets a minute's records one after another: the zone's offset is
// looked up once per minute, as a zone changes its offset only on a whole minute.
class LocalTimeCache {
public:
    SYSTEMTIME ToLocal(const FILETIME& utc);

private:
    std::uint64_t minute = ~std::uint64_t{0};
    std::int64_t offset = 0; // local minus UTC, in the system's 100 ns ticks
};

} // namespace Orvo
