#pragma once

#include "platform/core/Component.h"

namespace rk {

class StatickObjectList;
template <class T>
class TypeBuilder;

/// Remembers across runs that this object's one-time action was done, through its list asset.
/// Scene data binds DoneAction to the wired event of the action.
class StaticObjectSaver : public Component {
public:
    StatickObjectList* staticList = nullptr; ///< authored: the list this object belongs to

    /// True once DoneAction was saved for this object's position (false without a list).
    bool ActionDone() const;
    /// Saves the done flag for this object's position (nothing without a list).
    void DoneAction();

    static void Describe(TypeBuilder<StaticObjectSaver>& t);
};

} // namespace rk
