/*
 * POSIX calls for replacing a file through a temporary one: target check, exclusive creation, sync
 * of the data, final rename.
 */
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool CanReplace(const char* target) {
    if (access(target, F_OK) != 0) {
        return errno == ENOENT;
    }
    return access(target, W_OK) == 0;
}

std::FILE* CreateNewFile(const char* path) {
    // O_EXCL checks and creates in one step, so an existing file is never opened or overwritten
    // here.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* const file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        std::remove(path);
    }
    return file;
}

bool NameTaken(const char* path) {
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link counts as taken too.
    return lstat(path, &status) == 0;
}

bool SyncToDisk(std::FILE* file) {
    // Bytes still in the stream's own buffer are not covered, so fflush must come first.
    return fsync(fileno(file)) == 0;
}

bool ReplaceTarget(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    // The new name must reach the disk too.
    const std::size_t slash = target.find_last_of('/');
    // "/a/b" gives "/a/", and a bare "b" gives ".".
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
    return true;
}

} // namespace Platform
