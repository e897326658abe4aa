#pragma once

// The error records the test process writes itself. The log writer works in the background, so
// reading first writes a marker record and waits for it: everything this thread wrote before it
// is then in the file.

#include "ErrorLog.h"

#include <string>
#include <vector>

namespace gui {

class OwnErrorLog {
public:
    // Only records written after construction count.
    OwnErrorLog();

    std::vector<std::string> Records() const;
    std::size_t Count(const std::string& text) const;

private:
    ErrorLog log_;
};

} // namespace gui
