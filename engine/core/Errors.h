#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when an absent reference is dereferenced. The engine's error boundary logs it.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
