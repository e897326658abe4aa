#pragma once

// Process-wide crash handling: a top-level exception filter that nothing can replace, run-time
// handlers that turn pure calls and bad CRT parameters into structured exceptions, and a minidump
// beside the program with log records for every failure.

#include <windows.h>

#include <cstdint>

namespace Orvo {

// The program's own structured exception (customer bit, severity error). Raised with three
// parameters: a pointer to a zero-terminated message text, then arg1 and arg2 as signed 32-bit values.
inline constexpr DWORD EXCEPTION_WITH_INFO = 0xE0000001;

// Static initialisation order. GCC runs every object that carries init_priority(N) before any object
// without one, lower N first, whatever the link order; so the application object takes the priority
// below the crash handlers' and the handlers are installed right after it, before the entry point.
// The library links its installer into every program that uses it.
inline constexpr int kApplicationInitPriority = 65533;
inline constexpr int kCrashHandlersInitPriority = 65534;

// Sets the error mode, installs ExceptionFilter and locks it in place.
void InstallCrashHandlers();
// Takes a fault whose thread's exception list a stack overrun has destroyed, which the system could
// no longer bring to ExceptionFilter.
void WatchForTrampledFrames();
// Makes every later SetUnhandledExceptionFilter call in the process void; true when the system
// function was overwritten.
bool LockUnhandledExceptionFilter();
// The top-level filter: a dump and log records, then the system ends the process.
LONG WINAPI ExceptionFilter(EXCEPTION_POINTERS* pointers);
// Writes the dump for an exception (from a thread of its own for a stack overflow).
void HandleException(EXCEPTION_POINTERS* pointers);
// The run-time handlers installed with the first log record of the process.
void InstallRuntimeHandlers();
void PurecallHandler();
void InvalidParameterHandler(const wchar_t* expression, const wchar_t* function, const wchar_t* file,
                             unsigned line, std::uintptr_t reserved);

} // namespace Orvo
