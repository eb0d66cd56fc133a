#pragma once

#include "platform/core/Ref.h"

#include <string>

namespace rk {

/// A named data asset shared between scenes (assets/data/<Name>.json). Loaded once, on first
/// reference, and kept for the program's run: run-time changes last until the program ends
/// but are not saved. Its name is the file's stem and can serve as an identity.
class DataAsset : public Object {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Called once after all of its fields are read.
    virtual void OnLoaded() {}

private:
    std::string name_;
};

} // namespace rk
