#include "ReplacingFile.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

#ifdef _WIN32

// Whether the target can be replaced: it is absent, or a plain file that may be opened for writing.
bool CanReplace(const char* target) {
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    const HANDLE handle =
        CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

bool SyncToDisk(std::FILE* file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != FALSE;
}

bool ReplaceTarget(const std::string& temporary, const std::string& target) {
    return MoveFileExA(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

#else

bool CanReplace(const char* target) {
    if (access(target, F_OK) != 0) {
        return errno == ENOENT;
    }
    return access(target, W_OK) == 0;
}

bool SyncToDisk(std::FILE* file) {
    return fsync(fileno(file)) == 0;
}

bool ReplaceTarget(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    // The new name must reach the disk too.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
    return true;
}

#endif

} // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const char* target) {
    Discard();
    if (target == nullptr || *target == '\0' || !CanReplace(target)) {
        return false;
    }
    m_target = target;
    m_temporary = m_target + std::string(kTemporarySuffix);
    m_file = std::fopen(m_temporary.c_str(), "wb");
    m_failed = false;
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
    bool written = !m_failed && std::fflush(m_file) == 0 && SyncToDisk(m_file);
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    // The target may have become read-only meanwhile; not every file system refuses to replace it.
    if (!written || !CanReplace(m_target.c_str()) || !ReplaceTarget(m_temporary, m_target)) {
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
