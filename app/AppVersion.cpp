/*
 * Hands out the version text as a static literal, never freed.
 */
#include "app/AppVersion.h"

namespace app {
const char* VersionText() {
    return "Kerbside 0.1.0";
}
}  // namespace app
