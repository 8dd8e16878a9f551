/*
 * Passes each call straight to the current engine's store, looked up anew every time, so no state
 * is kept here.
 */
#include "engine/prefs/Prefs.h"

#include "engine/Engine.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {
PrefsStore& Store() {
    return Engine::Current().prefs();
}
}  // namespace

// Types are not converted: after SetFloat("x", 2), GetInt("x", 5) gives 5, though HasKey("x") is
// true.
int Prefs::GetInt(const std::string& key, int fallback) {
    return Store().GetInt(key, fallback);
}
float Prefs::GetFloat(const std::string& key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return Store().GetString(key, fallback);
}
bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
// Returns nothing on failure: a read-only store drops the write and only logs it.
void Prefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

std::string Prefs::CannotSaveReason() {
    const PrefsStore& store = Store();
    // Covers only the read-only state; a single failed write is not reported here.
    if (!store.ReadOnly()) return {};
    return "saved progress at " + store.File().string() + " is read-only (" +
           store.ReadOnlyReason() + ")";
}

}  // namespace engine
