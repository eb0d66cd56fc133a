/*
 * Keeps a per-renderer copy of the shared material, and lists the renderer with its scene while it
 * is enabled. OnCreate makes the copy up front, GetMaterial makes it if it is still absent, and
 * SetMaterial replaces both the shared material and the copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/TypeDescription.h"
#include "platform/render/RenderCodecs.h"
#include "platform/render/RenderScene.h"

namespace rk {

Material& MeshRenderer::GetMaterial() {
    if (!instance_) {
        if (const Material* shared = material.Get()) instance_ = shared->MakeInstance();
        else instance_ = Material("Default").MakeInstance();
    }
    return *instance_;
}

void MeshRenderer::SetMaterial(const Material& source) {
    // Past this point the renderer's own copy would become `material`, and the assignment to
    // instance_ would then destroy it.
    if (&source == instance_.get()) return;
    material = Ref<Material>(const_cast<Material*>(&source));
    instance_ = source.MakeInstance();
}

void MeshRenderer::OnCreate() { GetMaterial(); }

void MeshRenderer::OnEnable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->renderers.Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->renderers.Remove(this);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

} // namespace rk
