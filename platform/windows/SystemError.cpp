/*
 * Reports the number from GetLastError with the first line of the system's text for it.
 */
#include "platform/SystemError.h"

#include "FirstLine.h"

#include <windows.h>

namespace Platform {

SystemError LastSystemError() {
    SystemError error;
    // Read before FormatMessageA, which sets a last error of its own when it fails.
    error.number = GetLastError();
    char text[kMessageRoom] = {};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error.number, 0,
                       text, kMessageRoom, nullptr) == 0) {
        text[0] = '\0';
    }
    error.message = FirstLine(text);
    return error;
}

void SetFileTooLarge() {
    SetLastError(ERROR_FILE_TOO_LARGE);
}

} // namespace Platform
