#pragma once
// The page a singer's phone loads: one HTML file with its style and script inside, so that it
// works on a network without the internet. Built into the program from page/index.html.

#include <string_view>

namespace requests {

std::string_view PhonePage();

}  // namespace requests
