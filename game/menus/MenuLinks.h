#pragma once
#include <filesystem>
#include <string>

namespace game {

// The web links of the menu (rate us, more games, the privacy policy). Their
// addresses are settings in config/Links.json of the game's data, looked up
// by name; they open through the platform's opener, never a shell.
class MenuLinks {
public:
    enum class Suffix { None, PackageIdentifier };

    // The address of link `name`, or "" when the settings have none.
    static std::string Address(const std::string& name);
    // Opens link `name`, with the program's package identifier after it for
    // a store page. Returns whether it was handed to the opener.
    static bool Open(const std::string& name, Suffix suffix);
    // Where the settings are read from (the running engine's data).
    static std::filesystem::path File();
};

}  // namespace game
