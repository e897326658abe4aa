#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The system's texts for errors end in a line break, some in a second line.
inline std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

// The room the system's text for an error is given.
constexpr std::size_t kMessageRoom = 100;

} // namespace Platform
