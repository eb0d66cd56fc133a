#pragma once

namespace rk {

class Collider;

/// A level object that takes a collider leaving a trigger volume; scene data binds it to a
/// relay's _OnVolumeExit.
class IPlayerExitable {
public:
    virtual ~IPlayerExitable() = default;
    /// `other` is the collider that left, passed unchanged; a leave may come without a matching
    /// enter (the relay pairs nothing), and the implementer must tolerate it.
    virtual void OnPlayerExit(Collider& other) = 0;
};

} // namespace rk
