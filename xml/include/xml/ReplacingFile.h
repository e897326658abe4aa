#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file written beside its target and put in the target's place only when it is complete and on
// the disk, by a replace the file system makes at once: the target always holds either its old
// content or the whole new one, whenever the writing process is stopped.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Starts the new content in a temporary file in the target's folder. False, with the target
    // untouched, when the target could not be replaced: a read-only file or a folder that cannot
    // be written.
    [[nodiscard]] bool Open(const char* target);
    bool IsOpen() const { return m_file != nullptr; }

    // Appends bytes; a failure is remembered and makes Commit fail.
    void Write(std::string_view bytes);

    // Flushes the new content to the disk and replaces the target with it. False, with the old
    // target in place, when anything failed since Open.
    [[nodiscard]] bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    std::FILE* m_file = nullptr; // owned; closed by Commit or Discard
    bool m_failed = false;
};
