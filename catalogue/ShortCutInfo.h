#pragma once

#include "orvo/HotKey.h"

#include <windows.h>

#include <string>

// One shortcut. Every record takes a fresh hot key id for the main dialog's window when it is made,
// whether or not it ends up in the catalogue; copies share the id and the registration.
struct ShortCutInfo {
    // An empty record, as Add and a dropped file start one.
    explicit ShortCutInfo(HWND owner) : HotKey(owner) {}
    // A record read from the catalogue file; its hot key comes from the stored text afterwards.
    ShortCutInfo(HWND owner, std::string name, std::string parameter, std::string path)
        : Name(std::move(name)), Path(std::move(path)), Parameter(std::move(parameter)), HotKey(owner) {}

    std::string Name;
    std::string Path;
    std::string Parameter;
    Orvo::HotKey HotKey;
};
