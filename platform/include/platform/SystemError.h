#pragma once

#include <string>

namespace Platform {

// The last error of the system, as a file operation of the runtime library left it.
struct SystemError {
    unsigned number = 0;
    std::string message; // the system's text for it, cut at its first line end
};

// On Windows GetLastError with FormatMessageA's text (in a buffer of 100 bytes, empty when the call
// fails); on the host errno, as the Windows number for the errors a file operation gives, with its
// C library text.
SystemError LastSystemError();

// Makes "the file is too large" the last error, for a file the caller refuses by its size.
void SetFileTooLarge();

} // namespace Platform
