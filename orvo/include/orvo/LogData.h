#pragma once

// One log line handed to the writer whole: a record whose text is too long for a slot of the writer's
// ring, or a line made elsewhere. The writer owns it once it has taken it.

#include "orvo/Queue.h"

#include <windows.h>

#include <string>

namespace Orvo {

struct LOG_DATA {
    int flags;       // the category's switches when the record was written
    unsigned level;  // category id
    std::string tag; // the record kind; travels with the line but is not written
    std::string text;
    SYSTEMTIME time; // local time when the record was written
};

template <> struct QueueNames<LOG_DATA*> {
    static constexpr const char* front = "Orvo::Queue<struct Orvo::LOG_DATA *>::Front";
    static constexpr const char* pop = "Orvo::Queue<struct Orvo::LOG_DATA *>::Pop";
};

} // namespace Orvo
