/*
 * Checks a name character by character and rejects empty folder parts; a dot is not an accepted
 * character, so names carry no file extension.
 */
#include "engine/core/AssetName.h"

namespace engine {

bool AssetName::IsSafe(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::string part;
    for (size_t k = 0; k <= name.size(); ++k) {
        // The extra '/' past the end checks the last part too.
        char c = k < name.size() ? name[k] : '/';
        if (c == '/') {
            if (part.empty() || part == "." || part == "..") return false;
            part.clear();
            continue;
        }
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
        part += c;
    }
    return true;
}

}  // namespace engine
