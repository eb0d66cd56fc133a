/*
 * Enters a light in its scene's render list when it is enabled and takes it out on disable,
 * skipping scenes that have no RenderScene. The direction is read from the owner on every call, so
 * it follows the object's turning.
 */
#include "platform/render/Light.h"

#include "platform/data/TypeDescription.h"
#include "platform/render/RenderScene.h"

namespace rk {

Vec3 Light::Direction() const { return Owner().Forward(); }

void Light::OnEnable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->lights.Add(this);
}

void Light::OnDisable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->lights.Remove(this);
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows);
}

} // namespace rk
