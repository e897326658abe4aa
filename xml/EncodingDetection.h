#pragma once

#include <string>
#include <string_view>

namespace Encoding {

// The encoding that the first bytes of a file name for themselves: the encoding attribute of an XML
// declaration at the very start, or the charset in the content of an HTML meta tag with http-equiv
// Content-Type inside the html element's head. Empty when there is none.
std::string DetectEncoding(std::string_view bytes);

} // namespace Encoding
