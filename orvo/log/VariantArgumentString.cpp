// Formatting of log records. The text lives in the record itself, so formatting allocates nothing.

#include "orvo/Log.h"

#include <cstdarg>
#include <cstdio>

namespace Orvo {

// Only the ends are set: the text is always terminated, and the bytes between are the formatting's.
VariantArgumentString::VariantArgumentString() {
    buffer[0] = '\0';
    buffer[kBufferSize - 1] = '\0';
}

void VariantArgumentString::Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // One pass with the whole buffer as room: a text that fits is never cut, a longer one is cut to
    // what the buffer holds, and the result is the length the text would have had.
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // A format the runtime cannot format has no text to write.
    if (length >= 0) {
        Write();
    }
}

} // namespace Orvo
