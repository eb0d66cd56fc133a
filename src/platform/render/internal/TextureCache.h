#pragma once

#include "platform/render/ProceduralTexture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rk {

/// Makes each distinct procedural texture once, with mipmaps and repeat wrapping, and keeps
/// it until the cache ends (GL context required).
class TextureCache {
public:
    /// Pixels per side of a made texture.
    static constexpr int kSize = 256;

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture of `texture` (pattern None has none: 0).
    unsigned Get(const ProceduralTexture& texture);
    /// Sets the anisotropic filtering of every texture, made or to be made (1 turns it off).
    void SetAnisotropy(int level);

private:
    void ApplyAnisotropy(unsigned id) const;

    std::vector<std::pair<ProceduralTexture, unsigned>> textures_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint8_t> mip_; ///< the level being made from scratch_
    int anisotropy_ = 1;
    int supported_ = -1; ///< largest level the driver offers; -1 until asked
};

} // namespace rk
