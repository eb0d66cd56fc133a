#include "platform/audio/WavFile.h"

#include "platform/audio/AudioFormat.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace rk {

std::optional<SynthClip> WavFile::Read(const std::string& path, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels), kAudioSampleRate);
    if (!stream) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    const bool put = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    SDL_FreeWAV(data);
    if (!put) {
        error = SDL_GetError();
        SDL_FreeAudioStream(stream);
        return std::nullopt;
    }
    SynthClip clip;
    clip.channels = channels;
    clip.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, clip.samples.data(), static_cast<int>(clip.samples.size() * sizeof(float)));
    SDL_FreeAudioStream(stream);
    if (got < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    clip.samples.resize(static_cast<size_t>(got) / sizeof(float));
    clip.samples.resize(clip.samples.size() - clip.samples.size() % static_cast<size_t>(channels));
    return clip;
}

namespace {
void Put32(std::string& out, std::uint32_t v) {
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
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace rk
