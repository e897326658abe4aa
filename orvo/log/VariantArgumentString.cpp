// Formatting of log records. The text lives in the record itself, so formatting allocates nothing.

#include "Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Orvo {

VariantArgumentString::VariantArgumentString() {
    std::memset(buffer, 0, sizeof(buffer));
}

void VariantArgumentString::Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    // A format the runtime cannot measure has no text to write; a longer text than the buffer
    // holds is cut rather than written past it.
    if (length >= 0) {
        const auto room = std::min<std::size_t>(static_cast<std::size_t>(length) + 1, sizeof(buffer));
        std::vsnprintf(buffer, room, format, arguments);
    }
    va_end(arguments);
    if (length >= 0) {
        Write();
    }
}

} // namespace Orvo
