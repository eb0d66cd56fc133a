#pragma once

#include "platform/render/ProceduralTexture.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace rk {

/// Makes each distinct procedural texture once, with mipmaps and repeat wrapping, and keeps
/// it until the cache ends (GL context required). A texture asked for ahead (Prepare) has its
/// pixels made on a helper thread meanwhile, so the frame that first draws it only uploads them.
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
    /// Starts making `texture`'s pixels on a helper thread, unless it is made or being made
    /// (or has pattern None); Get then waits for them, if need be, and uploads them.
    void Prepare(const ProceduralTexture& texture);
    /// Sets the anisotropic filtering of every texture, made or to be made (1 turns it off).
    void SetAnisotropy(int level);

private:
    /// Pixels of a texture asked for ahead, made on `maker` into `levels` (largest first).
    struct Prepared {
        ProceduralTexture texture;
        std::vector<std::vector<std::uint8_t>> levels;
        std::thread maker;
    };

    void ApplyAnisotropy(unsigned id) const;
    /// Makes the texture's mipmap levels, largest first, into `levels`.
    static void MakeLevels(const ProceduralTexture& texture, std::vector<std::vector<std::uint8_t>>& levels);
    unsigned Upload(const std::vector<std::vector<std::uint8_t>>& levels);

    std::vector<std::pair<ProceduralTexture, unsigned>> textures_;
    std::vector<std::unique_ptr<Prepared>> prepared_;
    std::vector<std::vector<std::uint8_t>> levels_; ///< the levels of a texture made at first use
    int anisotropy_ = 1;
    int supported_ = -1; ///< largest level the driver offers; -1 until asked
};

} // namespace rk
