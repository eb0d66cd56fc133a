/*
 * Holds an RGBA picture in one tightly packed byte buffer, four bytes to a pixel and row after
 * row, and samples it, flips it and writes it out as PNG. Resize sets the dimensions and the
 * buffer together, and the other methods derive their offsets from those dimensions. Mean samples
 * through At, so it shares At's clamping at the borders.
 */
#include "platform/render/Image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rk {

// Negative sizes become 0, which makes the picture Empty. Bytes kept from before are not
// rearranged for a new width.
void Image::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

Image::Pixel Image::At(int x, int y) const {
    if (Empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Samples past a border repeat the edge pixel and still count: at (0, 0) with radius 1 the corner
// makes up 4 of the 9 samples. A negative radius takes none and gives a zero pixel.
Image::Pixel Image::Mean(int x, int y, int radius) const {
    int sum[4] = {0, 0, 0, 0}, n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const Pixel p = At(x + dx, y + dy);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            sum[3] += p.a;
            ++n;
        }
    if (n == 0) return {};
    return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n), static_cast<std::uint8_t>(sum[2] / n),
            static_cast<std::uint8_t>(sum[3] / n)};
}

void Image::FlipRows() {
    const size_t row = static_cast<size_t>(width_) * 4;
    rowScratch_.resize(row);
    // Stops halfway, since going on would swap the rows back; of 5 rows, row 2 stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[static_cast<size_t>(y) * row];
        std::uint8_t* b = &pixels_[static_cast<size_t>(height_ - 1 - y) * row];
        std::memcpy(rowScratch_.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, rowScratch_.data(), row);
    }
}

std::optional<std::string> Image::SavePng(const std::string& path) const {
    if (Empty()) return "no picture to save to " + path;
    // Successful calls need not reset errno, so an older error could otherwise be reported here.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        const int error = errno;
        return "cannot write " + path + (error ? std::string(": ") + std::strerror(error) : std::string());
    }
    return std::nullopt;
}

} // namespace rk
