#pragma once

namespace app {
// Shown by --version and in the log's first line.
const char* VersionText();
}  // namespace app
