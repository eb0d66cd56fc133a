/*
 * Restores the ball's look when the component is created and writes it back on changes. The live
 * renderer, particles and trail hold the current look and no separate copy is kept, so a save
 * reads it from them. Setters change the component first and then save everything, so all parts
 * must be restored before the first save.
 */
#include "economy/BallView.h"

#include "economy/BallViewData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

namespace {
// A trail without a saved colour is white.
constexpr Rgba kDefaultTrail{1, 1, 1, 0};
} // namespace

void BallView::Describe(TypeBuilder<BallView>& t) {
    t.Field("data", &BallView::data).Field("move", &BallView::move).Field("hit", &BallView::hit);
}

void BallView::OnCreate() {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) ball_ = Ref<MeshRenderer>(renderer);
    if (TrailRenderer* trail = Owner().GetComponentInChildren<TrailRenderer>(true)) trail_ = Ref<TrailRenderer>(trail);
    LoadData();
}

void BallView::LoadData() {
    const SaveSystem save = SaveSystem::Of(*this);
    const std::string saved = save.LoadString(SaveKeys::kBallMaterial);
    if (MeshRenderer* renderer = ball_.Get(); renderer && data) {
        // An empty name may fall back to the first material; an unknown one gives nullptr, so it
        // is not silently swapped for the first.
        const Material* material = saved.empty() ? data->FindMaterialByName(saved) : data->Match(saved);
        if (material) renderer->SetMaterial(*material);
        else
            Log::Info("BallView on " + Owner().Path() + ": no material \"" + saved + "\" in " + data->Name() +
                      "; the ball keeps its own material");
    }
    // No save yet: the trail still has its authored colour, which would overwrite the stored one.
    SetParticlesColor(save.LoadColor(SaveKeys::kParticlesColor), false);
    // The red component's key stands for the whole colour. Both branches save through SetTrail, so
    // this step must come last.
    if (save.HasKey(SaveKeys::ColorComponentKey(SaveKeys::kTrailColor, 'r'))) SetTrail(save.LoadColor(SaveKeys::kTrailColor));
    else SetTrail(kDefaultTrail);
}

void BallView::SaveData() {
    const SaveSystem save = SaveSystem::Of(*this);
    if (MeshRenderer* renderer = ball_.Get()) save.SaveString(SaveKeys::kBallMaterial, renderer->GetMaterial().Name());
    // One system speaks for both, since SetParticlesColor gives them the same colour.
    if (const ParticleSystem* particles = move.Get()) save.SaveColor(SaveKeys::kParticlesColor, particles->startColor);
    if (const TrailRenderer* trail = trail_.Get()) save.SaveColor(SaveKeys::kTrailColor, trail->StartColor());
}

void BallView::SetBallMaterial(const Material& material) {
    if (MeshRenderer* renderer = ball_.Get()) renderer->SetMaterial(material);
    SaveData();
}

void BallView::SetParticlesColor(Rgba color, bool save) {
    if (ParticleSystem* particles = hit.Get()) particles->startColor = color;
    if (ParticleSystem* particles = move.Get()) particles->startColor = color;
    if (save) SaveData();
}

void BallView::SetTrail(Rgba color) {
    if (TrailRenderer* trail = trail_.Get()) {
        Gradient gradient;
        // The colour keys are equal, so only alpha varies: 0, then 1 at 0.5, then 0.
        gradient.SetKeys({{color, 0}, {color, 0.5f}, {color, 1}}, {{0, 0}, {1, 0.5f}, {0, 1}});
        trail->SetColorGradient(gradient);
    }
    SaveData();
}

} // namespace rk
