#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A value in scene data that does not fit the field it is meant for. The
// loader adds the file, object and field to the message.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
