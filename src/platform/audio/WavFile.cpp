/*
 * Converts between WAV files and interleaved float samples at kAudioSampleRate. Reading lets SDL
 * decode the file, converts the bytes in a scratch buffer and copies the finished floats into a
 * clip. Writing builds the header and 16-bit samples in one string through two little-endian
 * helpers, then sends it to disk in one go. Both report failure through `error` and their return
 * value.
 */
#include "platform/audio/WavFile.h"

#include "platform/audio/AudioFormat.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace rk {

std::optional<SynthClip> WavFile::Read(const std::string& path, std::string& error) {
    SDL_AudioSpec source;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &source, &data, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int channels = source.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    // A result of 0 means the source already has the target format, so only negative values are
    // failures.
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS, static_cast<Uint8>(channels), kAudioSampleRate) <
        0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    // The conversion works in place in a buffer big enough for its largest stage.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult) + 64);
    std::memcpy(work.data(), data, length);
    // `work` now holds the bytes, so the later error return has nothing of SDL's to free.
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SynthClip clip;
    clip.channels = channels;
    const size_t count = static_cast<size_t>(cvt.len_cvt) / sizeof(float);
    // Drops a trailing partial frame: 7 floats in stereo become 6.
    clip.samples.resize(count - count % static_cast<size_t>(channels));
    std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
    return clip;
}

namespace {
void Put32(std::string& out, std::uint32_t v) {
    // Lowest byte first, as RIFF requires, whatever the host's byte order: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
} // namespace

bool WavFile::Write(const std::string& path, const float* interleaved, size_t frames, int channels, std::string& error) {
    const size_t count = frames * static_cast<size_t>(channels);
    const auto dataBytes = static_cast<std::uint32_t>(count * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames give 400 data bytes, so
    // 436 here in a 444-byte file.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, kAudioSampleRate);
    Put32(out, static_cast<std::uint32_t>(kAudioSampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (size_t i = 0; i < count; ++i) {
        const float s = std::clamp(interleaved[i], -1.0f, 1.0f);
        // Clamping first keeps the product within 16 bits: -1 gives -32767 and 0.5 gives 16384.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Flushing here brings out a failure of buffered bytes while it can still be returned.
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace rk
