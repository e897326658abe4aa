// The program's own name, a file test, and opening a file for appending.

#include "orvo/FileUtil.h"

#include "EntryAttributes.h"
#include "orvo/Directory.h"
#include "orvo/Log.h"

namespace Orvo {

std::string FileUtil::GetModuleName() {
    return GetFileName(Directory::GetModulePath());
}

std::string FileUtil::GetModuleTitle() {
    return GetTitlePart(GetModuleName(), "\\");
}

bool FileUtil::IsFile(const std::string& path) {
    const auto attributes = detail::EntryAttributes(path);
    return attributes && (*attributes & _A_SUBDIR) == 0;
}

FILE* FileUtil::Open(const std::string& path) {
    FILE* file = nullptr;
    if (fopen_s(&file, path.c_str(), "at") != 0 || file == nullptr) {
        LogInfo log;
        log.Print("%s [fp == NULL].", "Orvo::FileUtil::Open");
        return nullptr;
    }
    return file;
}

} // namespace Orvo
