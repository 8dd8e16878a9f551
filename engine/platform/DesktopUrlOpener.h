#pragma once
#include <string>

namespace engine {

// Hands a web address to the desktop's own opener through SDL (on Linux it
// starts xdg-open with the address as its one argument, never through a
// shell). The window build installs it as Application's opener.
bool OpenWithDesktop(const std::string& url);

}  // namespace engine
