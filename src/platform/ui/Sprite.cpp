/*
 * Makes sprites from shapes drawn in code or from picture files and stores them in one static map
 * from which nothing is removed, so the pointers handed out stay valid. Named tries the built-ins,
 * then the map, then the disk, and stores only successes, so a failed name is tried afresh next
 * time. Map keys are a file path or start with "builtin:" or "code:", which keeps the sources
 * apart. The JSON codec at the end resolves "sprite:Name" references through Named.
 */
#include "platform/ui/Sprite.h"

#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"
#include "platform/ui/UiCodecs.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace rk::ui {

namespace {

// Ids start at 1 and come from a plain counter without a lock, so sprites must not be constructed
// on two threads at once.
std::uint32_t NextSpriteId() {
    static std::uint32_t next = 0;
    return ++next;
}

std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Kept() {
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}

/// A white sprite whose alpha is the coverage of a shape given as a signed distance in pixels
/// (negative inside), anti-aliased over one pixel.
std::unique_ptr<Sprite> FromDistance(std::string name, int size, const std::function<float(float, float)>& distance) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at the pixel's centre, hence the half.
            const float d = distance(x + 0.5f, y + 0.5f);
            // An edge through the centre gives distance 0, coverage 0.5 and alpha 128; half a
            // pixel further in is opaque, half a pixel further out is clear.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    return std::make_unique<Sprite>(std::move(name), size, size, std::move(px));
}

// Projects the point onto the segment and clamps t to its ends, so points beyond an end measure to
// that end and strokes get round caps. The two ends must differ, as the squared length is a
// divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - ax - vx * t, dy = py - ay - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

std::unique_ptr<Sprite> MakeBuiltin(std::string_view name) {
    if (name == "White") return std::make_unique<Sprite>("White", 4, 4, std::vector<std::uint8_t>(64, 255));
    if (name == "RoundedRect") {
        constexpr float kSize = 32, kRadius = 10;
        auto s = FromDistance("RoundedRect", 32, [](float x, float y) {
            // qx and qy measure from an inner box with half-size 16 - 10 = 6. Outside it the
            // distance to the box less the radius rounds the corners; inside, the larger of the
            // two (negative) keeps the distance falling towards the middle, down to -16 at the
            // centre.
            const float qx = std::fabs(x - kSize / 2) - (kSize / 2 - kRadius);
            const float qy = std::fabs(y - kSize / 2) - (kSize / 2 - kRadius);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - kRadius;
        });
        // The border exceeds the corner radius of 10, so the curves stay wholly in the unstretched
        // corners and the middle 8 pixels stretch.
        s->SetBorder(12, 12, 12, 12);
        return s;
    }
    if (name == "Circle") return FromDistance("Circle", 64, [](float x, float y) { return std::hypot(x - 32, y - 32) - 31; });
    // A band 4 pixels to each side of radius 27, so from 23 to 31, the same outer edge as Circle.
    if (name == "Ring") return FromDistance("Ring", 64, [](float x, float y) { return std::fabs(std::hypot(x - 32, y - 32) - 27) - 4; });
    if (name == "Checkmark")
        return FromDistance("Checkmark", 32, [](float x, float y) {
            // The nearer of two strokes sharing the point (13, 24), each 5 pixels thick.
            return std::min(SegmentDistance(x, y, 6, 17, 13, 24), SegmentDistance(x, y, 13, 24, 26, 8)) - 2.5f;
        });
    if (name == "Arrow")
        return FromDistance("Arrow", 32, [](float x, float y) {
            // A downward triangle (8,11) (24,11) (16,22): the largest distance outside its edges.
            const float k = 1.0f / std::sqrt(185.0f);
            // Each value is the signed distance to one edge's line, negative inside. The slanted
            // edges span 8 by 11 pixels, so k divides by their length, the root of 64 + 121. At
            // the tip (16, 22) left and right are both 0 and top is -11.
            const float top = 11 - y;
            const float right = ((x - 24) * 11 + (y - 11) * 8) * k;
            const float left = ((8 - x) * 11 + (y - 11) * 8) * k;
            return std::max({top, right, left});
        });
    return nullptr;
}

} // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), id_(NextSpriteId()) {}

void Sprite::SetBorder(int left, int top, int right, int bottom) {
    border_[0] = left;
    border_[1] = top;
    border_[2] = right;
    border_[3] = bottom;
}

const Sprite* Sprite::Keep(std::unique_ptr<Sprite> sprite) {
    auto& kept = Kept();
    // Built before the sprite is moved away. The id keeps two sprites of the same name apart; with
    // equal keys emplace would keep the first and return it for the second.
    const std::string key = "code:" + sprite->Name() + "#" + std::to_string(sprite->Id());
    return kept.emplace(key, std::move(sprite)).first->second.get();
}

const Sprite* Sprite::Builtin(std::string_view name) {
    auto& kept = Kept();
    const std::string key = "builtin:" + std::string(name);
    if (auto it = kept.find(key); it != kept.end()) return it->second.get();
    auto made = MakeBuiltin(name);
    if (!made) return nullptr;
    return kept.emplace(key, std::move(made)).first->second.get();
}

std::unique_ptr<Sprite> Sprite::LoadFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count and is
    // not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": cannot decode the picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason") + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_unique<Sprite>(std::filesystem::path(path).stem().string(), w, h, std::move(px));
}

const Sprite* Sprite::Named(const std::string& assetsDir, std::string_view name, std::string& error) {
    // Built-ins come first, so a file with one of their names is not reached.
    if (const Sprite* builtin = Builtin(name)) return builtin;
    if (!ContentLibrary::IsPlainName(name)) {
        error = "sprite name \"" + std::string(name) + "\" must be a plain file stem (no folders)";
        return nullptr;
    }
    const std::string path = (std::filesystem::path(assetsDir) / "sprites" / (std::string(name) + ".png")).string();
    auto& kept = Kept();
    // Looked up before the disk is touched, so a loaded sprite survives the removal of its file.
    if (auto it = kept.find(path); it != kept.end()) return it->second.get();
    if (!std::filesystem::exists(path)) {
        error = "no sprite named " + std::string(name) + " (built-in: White, RoundedRect, Circle, Ring, Checkmark, Arrow; or " + path + ")";
        return nullptr;
    }
    auto loaded = LoadFile(path, error);
    if (!loaded) return nullptr;
    return kept.emplace(path, std::move(loaded)).first->second.get();
}

} // namespace rk::ui

namespace rk {

void FieldCodec<const ui::Sprite*, void>::Read(const Json& v, const ui::Sprite*& out, ReadContext& c) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    constexpr std::string_view kPrefix = "sprite:";
    // The lines below need a string with this prefix, so they rely on Fail not returning.
    if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix)) c.Fail("a sprite reference such as \"sprite:Name\"", v);
    std::string error;
    out = ui::Sprite::Named(c.Library().AssetsDir(), std::string_view(v.get_ref<const std::string&>()).substr(kPrefix.size()), error);
    if (!out) c.FailWith(error);
}

} // namespace rk
