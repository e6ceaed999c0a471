// DecimalText: reads a whole string as a decimal number the way
// std::from_chars does (no spaces, no '+', no hex), also on a standard
// library that lacks from_chars for double (the browser build's).
#pragma once

#include <string_view>

namespace app {

// True when all of `text` is one number; `out` is then set.
bool readDecimal(std::string_view text, double& out);

}  // namespace app
