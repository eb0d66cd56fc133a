#pragma once

#include <memory>
#include <vector>

namespace rk {

class SceneObject;
class TextureCache;

/// Starts making the pixels of the textures that the mesh renderers of `roots` and everything
/// under them draw with (their shared materials'), so their first frame only uploads them.
void PrepareTextures(const std::vector<std::unique_ptr<SceneObject>>& roots, TextureCache& textures);

} // namespace rk
