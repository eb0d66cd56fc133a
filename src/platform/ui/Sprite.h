#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rk::ui {

/// A picture for interface images: straight (not premultiplied) RGBA pixels, row 0 at the
/// top, and the border widths that a sliced image keeps unstretched. Sprites are made once and
/// kept for the program's run (Library), so a `const Sprite*` never dangles.
class Sprite {
public:
    /// A sprite of `width` × `height` pixels; `rgba` holds 4 bytes per pixel.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    /// The built-in name or the file's stem.
    const std::string& Name() const { return name_; }
    int Width() const { return width_; } ///< pixels
    int Height() const { return height_; } ///< pixels
    /// RGBA bytes, row 0 at the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Left, top, right and bottom border in pixels (0 for pictures that are not sliced).
    const int* Border() const { return border_; }
    /// Sets the sliced borders, in pixels.
    void SetBorder(int left, int top, int right, int bottom);
    /// Unique for the program's run; renderers key their textures by it.
    std::uint32_t Id() const { return id_; }

    /// The sprite `name`, made or loaded on first use and kept: a built-in one drawn by code
    /// ("White", "RoundedRect", "Circle", "Ring", "Checkmark", "Arrow") or the PNG file
    /// <assetsDir>/sprites/<name>.png. Nullptr with `error` set when neither exists or the
    /// file cannot be decoded.
    static const Sprite* Named(const std::string& assetsDir, std::string_view name, std::string& error);
    /// A built-in sprite by name, or nullptr.
    static const Sprite* Builtin(std::string_view name);
    /// Decodes a PNG (or any picture stb_image reads); nullptr with `error` on failure.
    static std::unique_ptr<Sprite> LoadFile(const std::string& path, std::string& error);
    /// Keeps `sprite` for the program's run under its name and returns it (sprites made by code).
    static const Sprite* Keep(std::unique_ptr<Sprite> sprite);

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    int border_[4] = {0, 0, 0, 0};
    std::uint32_t id_;
};

} // namespace rk::ui
