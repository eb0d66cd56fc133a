/*
 * Turns a finished UiDrawList into OpenGL calls. The constructor makes one shader program, one
 * vertex array with its two buffers, a white texture and an empty font atlas. Draw then refills
 * the buffers, brings the atlas up to date on texture unit 1 and issues one indexed call per
 * non-empty batch, with that batch's sprite on unit 0. A flag in each vertex tells the shader
 * which of the two textures to read, so text and sprites share the program and the buffers.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDrawList.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace rk::ui {

namespace {

// Maps pixels with y down to clip space with y up. On a 1280 × 720 screen the point (320, 180)
// becomes (-0.5, 0.5).
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Text takes its colour from the vertex and only its coverage from the atlas, whose single channel
// arrives in red. Sprites multiply all four channels.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    if (vText > 0.5) fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
    else fragColor = vColor * texture(uSprite, vUv);
}
)";

// Leaves the new texture bound on the active unit. Null pixels reserve storage without filling it.
// Unpack alignment 1 is needed because one-byte texels give rows that need not be a multiple of
// four bytes. The filter must be set: the default one expects mipmaps, and with level 0 alone the
// texture would be incomplete.
unsigned MakeTexture(GLint internalFormat, int w, int h, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

UiRenderer::UiRenderer() {
    // A failed build is kept in error_, which makes Draw return at once.
    if (auto failed = program_.Build("interface shader", {kVertexShader}, {kFragmentShader})) error_ = *failed;
    program_.Use();
    // These units must match the ones Draw activates before binding.
    program_.Set("uSprite", 0);
    program_.Set("uFont", 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so it has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, textMode)));
    glBindVertexArray(0);

    // Batches without a sprite sample this texel; multiplying by one leaves the vertex colour
    // unchanged.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, white);
    atlas_ = MakeTexture(GL_R8, Font::kAtlasSize, Font::kAtlasSize, GL_RED, nullptr);
}

UiRenderer::~UiRenderer() {
    // A context already gone took its objects with it; GL calls now would have no context.
    if (!SDL_GL_GetCurrentContext()) return;
    for (const auto& [id, texture] : sprites_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

// Textures are cached by sprite id, and the pixels are read only when an id is first met. Creating
// one changes the binding of the active unit, so Draw selects unit 0 before calling.
unsigned UiRenderer::TextureOf(std::uint32_t spriteId, const void* spritePtr) {
    if (!spritePtr) return white_;
    if (auto it = sprites_.find(spriteId); it != sprites_.end()) return it->second;
    const auto* sprite = static_cast<const Sprite*>(spritePtr);
    const unsigned t = MakeTexture(GL_RGBA8, sprite->Width(), sprite->Height(), GL_RGBA, sprite->Pixels().data());
    sprites_.emplace(spriteId, t);
    return t;
}

void UiRenderer::UploadAtlas(Font& font) {
    // An unchanged version skips the upload and also the bind below, which is why Draw binds the
    // atlas itself afterwards.
    if (font.AtlasVersion() == atlasVersion_) return;
    atlasVersion_ = font.AtlasVersion();
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, font.AtlasPixels().data());
}

void UiRenderer::Draw(const UiDrawList& list, Vec2 screen) {
    if (!error_.empty() || list.Indices().empty() || screen.x <= 0 || screen.y <= 0) return;
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque target stays 1, where
    // the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));

    program_.Use();
    program_.Set("uScreen", screen.x, screen.y);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vBytes = list.Vertices().size() * sizeof(UiVertex);
    // Growing to twice the need spares later reallocations: 1000 bytes reserve 2000, so a
    // following frame of 1500 fits. The buffer does not shrink.
    if (vBytes > vboBytes_) {
        vboBytes_ = vBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), list.Vertices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const size_t iBytes = list.Indices().size() * sizeof(std::uint32_t);
    if (iBytes > eboBytes_) {
        eboBytes_ = iBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(eboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), list.Indices().data());

    // Unit 1 is made active first because UploadAtlas binds on whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    UploadAtlas(Font::Default());
    glBindTexture(GL_TEXTURE_2D, atlas_);
    for (const UiBatch& b : list.Batches()) {
        if (b.indexCount == 0) continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(b.sprite ? b.sprite->Id() : 0, b.sprite));
        // With a bound element buffer the last argument is a byte offset: firstIndex 6 means byte
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

void UiRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL gives the bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps row y with its mirror row. With an odd height such as 5, rows 0 and 1 are swapped with
    // 4 and 3, and the middle one stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

} // namespace rk::ui
