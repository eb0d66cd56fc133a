/*
 * Walks the scene's object trees and hands the texture of each mesh renderer's shared material to
 * the cache, so that its pixels are made on threads before drawing asks for them.
 */
#include "TexturesAhead.h"

#include "TextureCache.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace rk {

namespace {

void PrepareUnder(const SceneObject& object, TextureCache& textures) {
    if (const MeshRenderer* renderer = object.GetComponent<MeshRenderer>())
        if (const Material* material = renderer->SharedMaterial().Get()) textures.Prepare(material->texture);
    // Objects sharing a texture cost nothing extra: Prepare skips known ones.
    for (size_t i = 0; i < object.ChildCount(); ++i) PrepareUnder(object.Child(i), textures);
}

} // namespace

void PrepareTextures(const std::vector<std::unique_ptr<SceneObject>>& roots, TextureCache& textures) {
    for (const auto& root : roots) PrepareUnder(*root, textures);
}

} // namespace rk
