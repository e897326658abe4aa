/*
 * Fetches the last system error as a number and a one-line message, mapping common errno values to
 * Windows numbers so that both platforms report those alike.
 */
#include "SystemError.h"

#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace {

// Counts the terminating zero, so a message holds at most 99 bytes on either platform.
constexpr std::size_t kMessageRoom = 100;

std::string FirstLine(const char* text) {
    const std::string_view all(text);
    // Without a line break the search gives npos, and substr then keeps the whole text.
    return std::string(all.substr(0, all.find_first_of("\r\n")));
}

#ifndef _WIN32
unsigned WindowsNumberOf(int error) {
    switch (error) {
    case ENOENT:
        return 2; // ERROR_FILE_NOT_FOUND
    case ENOTDIR:
        return 3; // ERROR_PATH_NOT_FOUND
    case EMFILE:
        return 4; // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5; // ERROR_ACCESS_DENIED
    case ENOMEM:
        return 8; // ERROR_NOT_ENOUGH_MEMORY
    case ENOSPC:
        return 112; // ERROR_DISK_FULL
    case EFBIG:
        return 223; // ERROR_FILE_TOO_LARGE
    default:
        // An errno without a case above keeps its own number.
        return static_cast<unsigned>(error);
    }
}
#endif

} // namespace

SystemError LastSystemError() {
    SystemError error;
#ifdef _WIN32
    error.number = GetLastError();
    char text[kMessageRoom] = {};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error.number, 0,
                       text, kMessageRoom, nullptr) == 0) {
        text[0] = '\0';
    }
    error.message = FirstLine(text);
#else
    // Copied first, as the calls below may change errno.
    const int number = errno;
    error.number = WindowsNumberOf(number);
    error.message = FirstLine(std::strerror(number)).substr(0, kMessageRoom - 1);
#endif
    return error;
}
