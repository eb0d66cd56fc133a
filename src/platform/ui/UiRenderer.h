#pragma once

#include "platform/render/GlProgram.h"

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rk::ui {

class Font;
class UiDrawList;

/// Draws the interface's triangles with OpenGL 3.3 core (through libepoxy) over whatever the
/// current framebuffer holds: one shader, one vertex buffer refilled per frame, the font
/// atlas and a texture per sprite (made on first use, kept). Needs its GL context current
/// while it draws; leaves depth test, face culling and blending as it found them. Destroyed
/// after its context, it frees nothing (the context took its objects along).
class UiRenderer {
public:
    /// Makes the shader, buffers and textures in the current GL context (see Error).
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Empty when the shader and buffers were made; otherwise what failed.
    const std::string& Error() const { return error_; }

    /// Draws `list` into a viewport of `screen` pixels (the list's coordinates are pixels).
    void Draw(const UiDrawList& list, Vec2 screen);

    /// Reads the current framebuffer's `width` × `height` pixels as RGBA, top row first
    /// (tests and tools that check what was drawn).
    static void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);

private:
    unsigned TextureOf(std::uint32_t spriteId, const void* sprite);
    void UploadAtlas(Font& font);

    std::string error_;
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned white_ = 0, atlas_ = 0;
    std::uint32_t atlasVersion_ = 0;
    size_t vboBytes_ = 0, eboBytes_ = 0;
    std::unordered_map<std::uint32_t, unsigned> sprites_;
};

} // namespace rk::ui
