// Url: hands a link to the platform (browser, store app). Knows nothing of
// what the link is for; callers check it first.
#pragma once

#include <string>

namespace engine {

// False with `error` set when the platform refused or cannot open links.
bool openUrl(const std::string& url, std::string& error);

}  // namespace engine
