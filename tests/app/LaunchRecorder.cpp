// A program for shortcuts to open: appends "<current directory>|<arguments>" as one line to
// launches.txt beside itself, the arguments exactly as they follow its name on the command line.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ArgumentsAfterProgramName(const char* commandLine) {
    const char* p = commandLine;
    const char end = *p == '"' ? '"' : ' ';
    if (*p == '"') {
        ++p;
    }
    while (*p != '\0' && *p != end) {
        ++p;
    }
    if (*p == '"') {
        ++p;
    }
    while (*p == ' ') {
        ++p;
    }
    return p;
}

} // namespace

int main() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string log = self;
    log = log.substr(0, log.find_last_of('\\') + 1) + "launches.txt";
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string line = std::string(folder) + "|" + ArgumentsAfterProgramName(GetCommandLineA()) + "\n";
    FILE* out = std::fopen(log.c_str(), "ab");
    if (out == nullptr) {
        return 1;
    }
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
    return 0;
}
