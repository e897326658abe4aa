#pragma once

// The attributes of the entry a name finds with the runtime's directory search, if any.

#include <io.h>

#include <optional>
#include <string>

namespace Orvo::detail {

inline std::optional<unsigned> EntryAttributes(const std::string& name) {
    _finddata64i32_t entry{};
    const intptr_t search = _findfirst64i32(name.c_str(), &entry);
    if (search == -1) {
        return std::nullopt;
    }
    _findclose(search);
    return entry.attrib;
}

} // namespace Orvo::detail
