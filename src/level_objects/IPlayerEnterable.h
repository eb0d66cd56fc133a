#pragma once

namespace rk {

class Collider;

/// A level object that takes a collider entering a trigger volume; scene data binds it to a
/// relay's _OnVolumeEnter.
class IPlayerEnterable {
public:
    virtual ~IPlayerEnterable() = default;
    /// `other` is the collider that entered, passed unchanged; the implementer decides itself
    /// whether it counts.
    virtual void OnPlayerEnter(Collider& other) = 0;
};

} // namespace rk
