#pragma once

// File names and titles, the program's own name, a file test, and opening a file for appending.

#include <cstdio>
#include <string>

namespace Orvo::FileUtil {

// The text after the last backslash.
std::string GetFileName(const std::string& path);
// The text before its last dot, after its last separator: C:\Tools\app.exe gives app.
std::string GetTitlePart(const std::string& path, const std::string& separators);

#ifdef _WIN32
// The program file's name, for example Vantrel.exe.
std::string GetModuleName();
// The program file's name without its extension, for example Vantrel.
std::string GetModuleTitle();

// Whether the path names an existing entry that is not a directory.
[[nodiscard]] bool IsFile(const std::string& path);

// Opens for appending in text mode, creating the file when missing; the caller closes it. On
// failure an info record and null.
FILE* Open(const std::string& path);
#endif

} // namespace Orvo::FileUtil
