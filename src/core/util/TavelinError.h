#pragma once

#include <stdexcept>
#include <string>

namespace tavelin {

// An error whose text is meant for the user, in the program's own words. Commands let
// it pass; the application's one error handler shows what() in a message box.
class TavelinError : public std::runtime_error {
public:
    explicit TavelinError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tavelin
