#pragma once

#include "platform/data/DataAsset.h"

#include <string_view>
#include <vector>

namespace rk {

class Material;
template <class T>
class TypeBuilder;

/// Every material the ball can wear, shared by all scenes; the first is the default look.
class BallViewData : public DataAsset {
public:
    std::vector<Ref<Material>> allMaterials; ///< authored; at least one

    /// The material a saved name stands for, or the first material when none matches
    /// (nullptr only for an empty list).
    const Material* FindMaterialByName(std::string_view name) const;
    /// The material a saved name stands for, or nullptr. A renderer's copy is saved as
    /// "<material> (Instance)"; that suffix is ignored, and names are compared exactly first,
    /// then with their spaces left out.
    const Material* Match(std::string_view name) const;

    static void Describe(TypeBuilder<BallViewData>& t);
};

} // namespace rk
