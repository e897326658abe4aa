// Runs InstallCrashHandlers during static initialisation, after the application object (see
// kApplicationInitPriority). The library's link options keep this file in every program.

#include "orvo/CrashHandler.h"

namespace {

struct CrashHandlersInstaller {
    CrashHandlersInstaller() { Orvo::InstallCrashHandlers(); }
};

const CrashHandlersInstaller installer __attribute__((init_priority(Orvo::kCrashHandlersInitPriority)));

} // namespace

// The symbol the library's link options name, so that the linker never leaves this file out.
extern "C" const int OrvoCrashHandlersInstaller = 0;
