#include "platform/render/TextureCache.h"

#include <epoxy/gl.h>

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
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
    textures_.emplace_back(texture, id);
    return id;
}

} // namespace rk
