#pragma once

#include <stdexcept>
#include <string>

namespace rk {

/// A content file that does not fit: the message names the file, the object path, the
/// component, the field, what was expected and what was found, e.g.
/// `assets/scenes/Level2.json: /Course/Pad1 JumpingPlatform.forceVector: expected 3 numbers, got "up"`.
/// Thrown inside the loader only; loading entry points turn it into a result.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

/// A referenced content file that does not exist (the referencing place is added by the reader).
class MissingContentError : public ContentError {
public:
    using ContentError::ContentError;
};

} // namespace rk
