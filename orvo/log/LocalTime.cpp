// Record time stamps: the UTC clock read by the writing thread, the local time worked out later.

#include "orvo/LocalTime.h"

namespace Orvo {

namespace {

constexpr std::uint64_t kTicksPerMinute = 60ULL * 10'000'000ULL;

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromTicks(std::uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

using ReadClock = void(WINAPI*)(LPFILETIME);

// The precise clock where the system has it (Windows 8 and later); the ordinary one, whose steps are
// those of the local time itself, elsewhere.
ReadClock SystemClock() {
    const FARPROC precise =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemTimePreciseAsFileTime");
    if (precise == nullptr) {
        return &GetSystemTimeAsFileTime;
    }
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<ReadClock>(reinterpret_cast<void (*)()>(precise));
}

} // namespace

FILETIME RecordTime() {
    static const ReadClock read = SystemClock();
    FILETIME now;
    read(&now);
    return now;
}

SYSTEMTIME ToLocalTime(const FILETIME& utc) {
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (FileTimeToSystemTime(&utc, &universal) &&
        SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return local;
    }
    // Without the zone's rules, the offset in force now.
    FILETIME shifted{};
    FileTimeToLocalFileTime(&utc, &shifted);
    FileTimeToSystemTime(&shifted, &local);
    return local;
}

SYSTEMTIME LocalTimeCache::ToLocal(const FILETIME& utc) {
    const std::uint64_t ticks = Ticks(utc);
    if (ticks / kTicksPerMinute != minute) {
        minute = ticks / kTicksPerMinute;
        const SYSTEMTIME start = ToLocalTime(FromTicks(minute * kTicksPerMinute));
        FILETIME localStart{};
        SystemTimeToFileTime(&start, &localStart);
        offset = static_cast<std::int64_t>(Ticks(localStart) - minute * kTicksPerMinute);
    }
    const FILETIME shifted = FromTicks(ticks + static_cast<std::uint64_t>(offset));
    SYSTEMTIME local{};
    FileTimeToSystemTime(&shifted, &local);
    return local;
}

} // namespace Orvo
