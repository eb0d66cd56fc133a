#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rk {

/// A picture of 8-bit RGBA pixels, row 0 at the top (as screenshots are viewed).
class Image {
public:
    /// One pixel's channels, 0..255.
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };

    Image() = default;
    Image(int width, int height) { Resize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    /// Sets the size, keeping the buffer's memory when it is large enough.
    void Resize(int width, int height);
    /// The pixel at column `x`, row `y` from the top (clamped into the picture).
    Pixel At(int x, int y) const;
    /// Mean of the pixels in the square of side 2 × `radius` + 1 around (x, y) (clamped).
    Pixel Mean(int x, int y, int radius) const;
    std::uint8_t* Data() { return pixels_.data(); }
    const std::uint8_t* Data() const { return pixels_.data(); }
    /// Turns the rows upside down (GL reads the bottom row first).
    void FlipRows();

    /// Writes the picture as a PNG file; the reason when it could not be written.
    std::optional<std::string> SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> rowScratch_;
};

} // namespace rk
