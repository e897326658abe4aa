#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The file a harness writes each input to. The path's bytes reach the comparisons that steer
// mutation, so the fixed-count runs name a folder of their own, relative to their working folder,
// and the path is the same on every run and in every tree. Without one, parallel workers share the
// temporary folder and tell their files apart by process id.
inline std::string ScratchFile(const std::string& stem) {
    if (const char* folder = std::getenv("VANTREL_FUZZ_SCRATCH")) {
        return (std::filesystem::path(folder) / (stem + ".xml")).string();
    }
    return (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + ".xml"))
        .string();
}
