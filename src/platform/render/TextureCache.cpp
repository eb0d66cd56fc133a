/*
 * Turns procedural texture descriptions into mipmapped GL textures, each distinct description
 * uploaded once and kept until the cache is destroyed. Pixels are made on the CPU, either ahead of
 * time on a thread started by Prepare or on the spot in Get; both ways end in Upload, which needs
 * the GL context. An entry leaves prepared_ for textures_ when Get first asks for it, and
 * SetAnisotropy revisits textures_ when the filtering level changes.
 */
#include "TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <thread>

namespace rk {

TextureCache::~TextureCache() {
    // Waits for textures prepared but never fetched: destroying a std::thread that is still
    // joinable ends the program.
    for (auto& prepared : prepared_) prepared->maker.join();
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
}

namespace {

/// Makes `texture`'s pixels in bands of rows on a few threads (each band is independent).
void GenerateInBands(const ProceduralTexture& texture, int size, std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves one band,
    // made on the calling thread alone.
    const int bands = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(bands - 1));
    // Each band ends at the row where the next begins, so rounding leaves no gap: 256 rows in 3
    // bands split at 85 and 170.
    const auto band = [&](int i) { texture.GenerateRows(size, size * i / bands, size * (i + 1) / bands, rgba.data()); };
    for (int i = 1; i < bands; ++i) helpers.emplace_back(band, i);
    band(0);
    for (std::thread& helper : helpers) helper.join();
}

/// The next smaller level of a square RGBA picture: each pixel the rounded mean of four.
void HalveInto(const std::vector<std::uint8_t>& from, int size, std::vector<std::uint8_t>& to) {
    const int half = size / 2;
    to.resize(static_cast<size_t>(half) * static_cast<size_t>(half) * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            from[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
    };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c) {
                // Adding 2 before dividing by 4 rounds to nearest: a sum of 10 gives 3, not 2. The
                // largest sum, 1020, gives 255 and still fits a byte.
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                to[(static_cast<size_t>(y) * static_cast<size_t>(half) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
}

} // namespace

void TextureCache::MakeLevels(const ProceduralTexture& texture, std::vector<std::vector<std::uint8_t>>& levels) {
    // Counts the full size and each halving down to 1: a size of 8 would give 4 levels (8, 4, 2,
    // 1).
    int count = 1;
    for (int size = kSize; size > 1; size /= 2) ++count;
    levels.resize(static_cast<size_t>(count));
    GenerateInBands(texture, kSize, levels[0]);
    // The smaller levels are made here rather than by glGenerateMipmap: a software GL draws them
    // with a shader of its own, compiled on the first texture of a run (a slow first frame).
    for (int level = 1, size = kSize; size > 1; ++level, size /= 2)
        HalveInto(levels[static_cast<size_t>(level - 1)], size, levels[static_cast<size_t>(level)]);
}

unsigned TextureCache::Upload(const std::vector<std::vector<std::uint8_t>>& levels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int size = kSize;
    for (size_t level = 0; level < levels.size(); ++level, size /= 2)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // This filter reads the smaller levels, so the texture is complete only when the chain reaches
    // 1 × 1, as MakeLevels leaves it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ApplyAnisotropy(id);
    return id;
}

unsigned TextureCache::Get(const ProceduralTexture& texture) {
    if (texture.pattern == TexturePattern::None) return 0;
    for (const auto& [known, id] : textures_)
        if (known == texture) return id;
    unsigned id = 0;
    const auto prepared =
        std::find_if(prepared_.begin(), prepared_.end(), [&texture](const std::unique_ptr<Prepared>& p) { return p->texture == texture; });
    // The maker may still be running; joining it makes the levels complete before they are read,
    // and lets the entry be erased afterwards.
    if (prepared != prepared_.end()) {
        (*prepared)->maker.join();
        id = Upload((*prepared)->levels);
        prepared_.erase(prepared);
    } else {
        // Not prepared: the caller waits while the pixels are made. levels_ is a member so that
        // its buffers are reused by the next such texture.
        MakeLevels(texture, levels_);
        id = Upload(levels_);
    }
    textures_.emplace_back(texture, id);
    return id;
}

void TextureCache::Prepare(const ProceduralTexture& texture) {
    if (texture.pattern == TexturePattern::None) return;
    for (const auto& [known, id] : textures_)
        if (known == texture) return;
    for (const auto& prepared : prepared_)
        if (prepared->texture == texture) return;
    auto prepared = std::make_unique<Prepared>();
    prepared->texture = texture;
    Prepared& p = *prepared;
    // The thread holds a reference to the entry, whose heap address stays put while prepared_
    // grows. It touches pixels only, since the GL context is not current on it.
    p.maker = std::thread([&p] { MakeLevels(p.texture, p.levels); });
    prepared_.push_back(std::move(prepared));
}

void TextureCache::ApplyAnisotropy(unsigned id) const {
    if (supported_ <= 1) return;
    glBindTexture(GL_TEXTURE_2D, id);
    // A level of 16 where the driver allows 8 becomes 8, and 0 becomes 1.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::clamp(anisotropy_, 1, supported_)));
}

void TextureCache::SetAnisotropy(int level) {
    // A negative value means the driver has not been asked yet; asking needs the GL context, so it
    // waits for the first call.
    if (supported_ < 0) {
        supported_ = 1;
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
            GLfloat largest = 1;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
            supported_ = static_cast<int>(largest);
        }
    }
    if (level == anisotropy_) return;
    anisotropy_ = level;
    for (const auto& [texture, id] : textures_) ApplyAnisotropy(id);
}

} // namespace rk
