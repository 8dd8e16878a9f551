#pragma once
#include <stdexcept>

namespace engine {

// A scene or template file that cannot be used. The message names the file
// and, where it applies, the object, component and field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
