/*
 * Reports errno as the matching Windows error number, with a one-line message from strerror.
 */
#include "platform/SystemError.h"

#include "FirstLine.h"

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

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
        // An errno without a mapping keeps its own value, which may mean something else as a
        // Windows number.
        return static_cast<unsigned>(error);
    }
}

} // namespace

SystemError LastSystemError() {
    // Copied first, since later library calls may change errno.
    const int number = errno;
    SystemError error;
    error.number = WindowsNumberOf(number);
    // At most 99 characters, as many as the 100-byte Windows buffer holds before its terminator.
    error.message = FirstLine(std::strerror(number)).substr(0, kMessageRoom - 1);
    return error;
}

void SetFileTooLarge() {
    errno = EFBIG;
}

} // namespace Platform
