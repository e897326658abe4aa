// A program to be launched: appends one line "<own path>|<current directory>|<arguments>" to the
// file named by VANTREL_PROBE_LOG, the arguments exactly as they follow the program's name on its
// command line.
#include "orvo/ScopedOwners.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ArgumentsOf(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') {
            ++p;
        }
        if (*p == '"') {
            ++p;
        }
    } else {
        while (*p != '\0' && *p != ' ' && *p != '\t') {
            ++p;
        }
    }
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    return p;
}

} // namespace

int main() {
    char log[MAX_PATH];
    if (GetEnvironmentVariableA("VANTREL_PROBE_LOG", log, MAX_PATH) == 0) {
        return 2;
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string line = std::string(self) + "|" + folder + "|" + ArgumentsOf(GetCommandLineA()) + "\n";

    // Two probes started by one hot key write at the same time.
    const Orvo::ScopedHandle lock(CreateMutexA(nullptr, FALSE, "VantrelLaunchProbe"));
    const Orvo::ScopedMutexHold held(lock.Get());
    FILE* out = std::fopen(log, "ab");
    if (out != nullptr) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
    }
    return out != nullptr ? 0 : 1;
}
