#include "xml/ReplacingFile.h"

#include "platform/ReplaceFile.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
// Names tried for the temporary file before the save gives up: target.tmp, target.tmp.2, ...
constexpr int kTemporaryNames = 100;

} // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const char* target) {
    Discard();
    if (target == nullptr || *target == '\0' || !Platform::CanReplace(target)) {
        return false;
    }
    m_target = target;
    m_failed = false;
    // Whatever already has a name (a folder, someone's file, one left by a save that was stopped)
    // is not ours to overwrite: the next free name is taken instead.
    const std::string stem = m_target + std::string(kTemporarySuffix);
    for (int number = 1; number <= kTemporaryNames && m_file == nullptr; ++number) {
        m_temporary = number == 1 ? stem : stem + "." + std::to_string(number);
        m_file = Platform::CreateNewFile(m_temporary.c_str());
        if (m_file == nullptr && !Platform::NameTaken(m_temporary.c_str())) {
            break;
        }
    }
    return m_file != nullptr;
}

void ReplacingFile::Write(std::string_view bytes) {
    if (m_file == nullptr || m_failed) {
        m_failed = true;
        return;
    }
    m_failed = std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size();
}

bool ReplacingFile::Commit() {
    if (m_file == nullptr) {
        return false;
    }
    bool written = !m_failed && std::fflush(m_file) == 0 && Platform::SyncToDisk(m_file);
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    // The target may have become read-only meanwhile; not every file system refuses to replace it.
    if (!written || !Platform::CanReplace(m_target.c_str()) ||
        !Platform::ReplaceTarget(m_temporary, m_target)) {
        std::remove(m_temporary.c_str());
        return false;
    }
    return true;
}

void ReplacingFile::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
        std::remove(m_temporary.c_str());
    }
}
