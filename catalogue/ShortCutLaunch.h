#pragma once

#include "ShortCutInfo.h"

#include <windows.h>

#include <string>

// Opens the record's target through the shell's "open" verb, with its parameters and with the
// target's folder as working directory. The shell's result (above 32 on success) is returned for
// those who care; launching itself never reports it. A path too long for the system is not handed
// to the shell: an error record, and SE_ERR_PNF.
INT_PTR OpenShortCut(const ShortCutInfo& record);

// The file or folder the record opens: its Path without the double quotes that a path pasted as
// the shell copies it carries, and with its environment variables (%USERPROFILE%) expanded, so that
// its folder is the one the shell opens it from.
std::string TargetPath(const ShortCutInfo& record);
