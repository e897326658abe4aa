#pragma once

// Catching structured exceptions in a thread routine. GCC has neither __try nor a structured-exception
// translator, so a routine runs under a per-thread guard instead: when a structured exception that
// nothing else handles arrives on that thread, the top-level filter writes the dump and resumes the
// thread where the guard was set, and the guard reports the exception as Seh. The frames between are
// abandoned without their destructors, as the stack is left as the fault found it.

#include <windows.h>

#include <optional>
#include <type_traits>

namespace Orvo {

struct Seh {
    unsigned code;
};

namespace _private {
std::optional<Seh> CatchSeh(void (*routine)(void*), void* context);
}

// Runs body on the calling thread. Empty when it returned normally, else the structured exception that
// stopped it (its dump already written). A C++ exception is not caught here.
template <typename Body> std::optional<Seh> CatchSeh(Body&& body) {
    using Callable = std::remove_reference_t<Body>;
    return _private::CatchSeh([](void* context) { (*static_cast<Callable*>(context))(); },
                              const_cast<void*>(static_cast<const void*>(&body)));
}

// The filter's half of the guard: when the faulting thread runs under a guard, writes the dump, makes
// the thread resume at its guard and returns true. Not for a C++ exception.
bool SeTranslator(EXCEPTION_POINTERS* pointers);

} // namespace Orvo
