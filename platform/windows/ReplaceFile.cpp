/*
 * Win32 calls for replacing a file through a temporary one: target check, exclusive creation,
 * flush of the data, final move.
 */
#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Platform {

bool CanReplace(const char* target) {
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing folder gives ERROR_PATH_NOT_FOUND instead, and so counts as not replaceable.
        return error == ERROR_FILE_NOT_FOUND;
    }
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    // Attributes do not show access rights or another program's lock, so the file is opened to
    // find out; OPEN_EXISTING neither creates nor truncates it.
    const HANDLE handle =
        CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

std::FILE* CreateNewFile(const char* path) {
    const HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor == -1) {
        // Closed before the delete, because the handle was opened without FILE_SHARE_DELETE.
        CloseHandle(handle);
        DeleteFileA(path);
        return nullptr;
    }
    std::FILE* const file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        // The descriptor owns the handle by now, so _close closes both.
        _close(descriptor);
        DeleteFileA(path);
    }
    return file;
}

bool NameTaken(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool SyncToDisk(std::FILE* file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // FlushFileBuffers does not see bytes still in the stream's own buffer, so fflush must come
    // first.
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != FALSE;
}

bool ReplaceTarget(const std::string& temporary, const std::string& target) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    return MoveFileExA(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

} // namespace Platform
