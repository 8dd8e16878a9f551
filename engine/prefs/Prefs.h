#pragma once
#include <string>

namespace engine {

// The game's view of the running engine's prefs store (saved progress).
class Prefs {
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // Why nothing can be saved this run (the store is read-only); empty when
    // saving works.
    static std::string CannotSaveReason();
};

}  // namespace engine
