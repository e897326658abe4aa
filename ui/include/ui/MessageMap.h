#pragma once

// A dialog's message map: a table that routes a window message, or a control's notification, to
// the dialog's member function of that name. The handler's parameters say how the message's own
// parameters reach it:
//   ()                       nothing
//   (A)                      the first parameter (a drop handle, a command, ...)
//   (A, B)                   the first and the second parameter
//   (A, B, C)                the first parameter, then the low and the high word of the second
// The handler's result becomes the message's result (0 for void).

#include <windows.h>

#include <span>
#include <tuple>
#include <type_traits>

class CDialog;

namespace ui {

struct MessageMapEntry {
    UINT message;
    // For WM_COMMAND only: the control's notification code and id.
    UINT notification;
    UINT controlId;
    LRESULT (*invoke)(CDialog& dialog, WPARAM first, LPARAM second);
};

using MessageMap = std::span<const MessageMapEntry>;

namespace detail {

template <class T, class V> T Parameter(V value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(value);
    } else {
        return static_cast<T>(value);
    }
}

template <class R> LRESULT Result(R value) {
    if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<LRESULT>(value);
    } else {
        return static_cast<LRESULT>(value);
    }
}

template <class F> struct Handler;

template <class R, class D, class... A> struct Handler<R (D::*)(A...)> {
    using Dialog = D;
    using ResultType = R;
    using Arguments = std::tuple<A...>;
};

template <auto F> LRESULT Invoke(CDialog& base, WPARAM first, LPARAM second) {
    using H = Handler<decltype(F)>;
    auto& dialog = static_cast<typename H::Dialog&>(base);
    using Args = typename H::Arguments;
    constexpr auto arity = std::tuple_size_v<Args>;
    const auto call = [&] {
        if constexpr (arity == 0) {
            return (dialog.*F)();
        } else if constexpr (arity == 1) {
            return (dialog.*F)(Parameter<std::tuple_element_t<0, Args>>(first));
        } else if constexpr (arity == 2) {
            return (dialog.*F)(Parameter<std::tuple_element_t<0, Args>>(first),
                               Parameter<std::tuple_element_t<1, Args>>(second));
        } else {
            static_assert(arity == 3, "a handler takes at most three parameters");
            return (dialog.*F)(Parameter<std::tuple_element_t<0, Args>>(first),
                               Parameter<std::tuple_element_t<1, Args>>(LOWORD(second)),
                               Parameter<std::tuple_element_t<2, Args>>(HIWORD(second)));
        }
    };
    if constexpr (std::is_void_v<typename H::ResultType>) {
        call();
        return 0;
    } else {
        return Result(call());
    }
}

} // namespace detail

// A window message handled by the dialog itself.
template <auto Handler> constexpr MessageMapEntry OnMessage(UINT message) {
    return {message, 0, 0, &detail::Invoke<Handler>};
}

// A notification (BN_CLICKED, LBN_DBLCLK, ...) that a control sends its dialog through WM_COMMAND.
template <auto Handler> constexpr MessageMapEntry OnCommand(UINT notification, UINT controlId) {
    return {WM_COMMAND, notification, controlId, &detail::Invoke<Handler>};
}

} // namespace ui
