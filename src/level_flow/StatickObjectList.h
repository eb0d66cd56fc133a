#pragma once

#include "platform/data/DataAsset.h"

#include <string>
#include <vector>

namespace rk {

class SaveSystem;
class StaticObjectSaver;
template <class T>
class TypeBuilder;

/// The objects of a level whose one-time action is remembered. A member's flag is saved under
/// "StatickObject" followed by its position in the list (an object not in the list gets -1);
/// the key does not name the list, so the same position of two lists shares one flag.
///
/// A data asset outlives every scene and cannot point at scene components, so the list is
/// authored as the names of the savers' scene objects; a saver's position is that of the
/// first entry equal to its object's name.
class StatickObjectList : public DataAsset {
public:
    std::vector<std::string> staticObjects; ///< authored: the names of the saving objects, in order

    /// True when the member's flag holds exactly the integer 1.
    bool GetSavedInfo(const SaveSystem& save, const StaticObjectSaver& staticObject) const;
    /// Stores the integer 1 under the member's key.
    void SaveCompleteInfo(const SaveSystem& save, const StaticObjectSaver& staticObject) const;
    /// The member's position in the list, or -1.
    int IndexOf(const StaticObjectSaver& staticObject) const;

    static void Describe(TypeBuilder<StatickObjectList>& t);
};

} // namespace rk
