// The process's application object. It is constructed before the crash handlers' installer, which
// then runs as the last static initialiser, before the entry point starts the application.
#include "VantrelApp.h"
#include "orvo/CrashHandler.h"

CVantrelApp theApp __attribute__((init_priority(Orvo::kApplicationInitPriority)));
