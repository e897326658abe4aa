// g++ makes a call of a pure virtual function call __cxa_pure_virtual. Defined here, it runs the
// pure-call handler installed with _set_purecall_handler, as the C runtime's own hook does. Vtables
// refer to the hook only weakly, so the library's link options name it, or the linker would leave
// the slot at a null address; and this file must stay free of classes with virtual functions.

#include <stdlib.h>

extern "C" int __cdecl _purecall();

extern "C" [[noreturn]] void __cxa_pure_virtual() {
    // The run time hands its handler out only in exchange for another one.
    const _purecall_handler handler = _set_purecall_handler(nullptr);
    _set_purecall_handler(handler);
    if (handler != nullptr) {
        handler();
    }
    // No handler, or one that came back: the C runtime's default.
    _purecall();
    abort();
}
