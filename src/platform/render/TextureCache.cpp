#include "TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace rk {

TextureCache::~TextureCache() {
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
}

unsigned TextureCache::Get(const ProceduralTexture& texture) {
    if (texture.pattern == TexturePattern::None) return 0;
    for (const auto& [known, id] : textures_)
        if (known == texture) return id;
    texture.Generate(kSize, scratch_);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ApplyAnisotropy(id);
    textures_.emplace_back(texture, id);
    return id;
}

void TextureCache::ApplyAnisotropy(unsigned id) const {
    if (supported_ <= 1) return;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::clamp(anisotropy_, 1, supported_)));
}

void TextureCache::SetAnisotropy(int level) {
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
