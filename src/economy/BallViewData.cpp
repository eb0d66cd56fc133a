/*
 * Turns a saved material name back into one of the listed materials. The name is first stripped of
 * its instance marks, then compared exactly, then without spaces; empty list entries are skipped
 * throughout.
 */
#include "economy/BallViewData.h"

#include "platform/data/TypeDescription.h"
#include "platform/render/Material.h"
#include "platform/render/RenderCodecs.h"
#include "platform/ui/UiCodecs.h"

#include <algorithm>
#include <string>

namespace rk {

namespace {

std::string WithoutInstanceSuffix(std::string_view name) {
    std::string plain(name);
    constexpr std::string_view kInstance = "(Instance)";
    // Every mark goes, wherever it stands, as copies of copies may carry several: "Red (Instance)
    // (Instance)" ends as "Red" once the trailing spaces are dropped.
    for (size_t at = plain.find(kInstance); at != std::string::npos; at = plain.find(kInstance)) plain.erase(at, kInstance.size());
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

std::string WithoutSpaces(std::string_view name) {
    std::string plain(name);
    std::erase(plain, ' ');
    return plain;
}

} // namespace

void BallViewData::Describe(TypeBuilder<BallViewData>& t) { t.Field("allMaterials", &BallViewData::allMaterials); }

const Material* BallViewData::Match(std::string_view name) const {
    const std::string plain = WithoutInstanceSuffix(name);
    for (const Ref<Material>& m : allMaterials)
        if (m && m->Name() == plain) return m.Get();
    // Runs only after the exact pass, so materials whose names differ just in spaces stay
    // distinct.
    const std::string squeezed = WithoutSpaces(plain);
    for (const Ref<Material>& m : allMaterials)
        if (m && WithoutSpaces(m->Name()) == squeezed) return m.Get();
    return nullptr;
}

const Material* BallViewData::FindMaterialByName(std::string_view name) const {
    if (const Material* found = Match(name)) return found;
    for (const Ref<Material>& m : allMaterials)
        if (m) return m.Get();
    return nullptr;
}

} // namespace rk
