#pragma once

// Path pieces, the program's own location, the current directory and the log directory. Paths are
// 8-bit texts in the ANSI code page: a lead byte and its trail byte are one character, so a trail
// byte that equals a separator does not split a path. Separators are given as a text of which every
// character counts as one.

#include <string>
#include <vector>

namespace Orvo::Directory {

// The text up to and including the last separator; the whole text when it has none.
std::string GetDirPart(const std::string& path, const std::string& separators);
// The text after the last separator; the whole text when it has none.
std::string GetFilePart(const std::string& path, const std::string& separators);
// The pieces between separators, in order, without empty pieces.
std::vector<std::string> Split(const std::string& text, const std::string& separators);

#ifdef _WIN32
std::string GetModulePath();
// Ends with a backslash.
std::string GetModuleDir();
// As the system gives it: no trailing backslash, except at a drive's root.
std::string GetCurrentDir();

// The process-wide log directory setting, ".\Log\" relative to the current directory.
const std::string& LogDirectorySetting();

// The log directory setting made absolute against the current directory; empty on failure.
std::string PathCanonicalizeA();
std::string PathCanonicalizeA(const std::string& setting);

// Whether the name (relative to the current directory) is a directory.
[[nodiscard]] bool IsDirectory(const std::string& name);

// Walks the components from the top, creating each missing level. The current directory is the
// same afterwards as before, whatever the outcome.
bool _CreateDirectory(const std::string& separators, const std::vector<std::string>& components);

// Creates every missing level of the log directory setting (or of the given setting).
[[nodiscard]] bool CreateDirectoryTree(const std::string& separators);
[[nodiscard]] bool CreateDirectoryTree(const std::string& separators, const std::string& setting);
#endif

} // namespace Orvo::Directory
