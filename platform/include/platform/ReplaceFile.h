#pragma once

#include <cstdio>
#include <string>

namespace Platform {

// Whether the target can be replaced: it is absent, or a plain file that may be opened for writing.
[[nodiscard]] bool CanReplace(const char* target);

// Creates a new file for writing in binary mode, only when nothing (no file, no folder) has that name
// yet: null otherwise, and then also for any other failure.
[[nodiscard]] std::FILE* CreateNewFile(const char* path);

// Whether something (a file or a folder) has that name.
[[nodiscard]] bool NameTaken(const char* path);

// Flushes what the system holds of the open file to the disk.
[[nodiscard]] bool SyncToDisk(std::FILE* file);

// Puts the temporary file in the target's place in one step of the file system, the new name on
// the disk when this returns true.
[[nodiscard]] bool ReplaceTarget(const std::string& temporary, const std::string& target);

} // namespace Platform
