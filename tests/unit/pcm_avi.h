// PCM AVIs built byte by byte for the sound readers' tests: one video
// stream, one sound stream, the sound data in the chunks given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/sound_status.h"
#include "tests/unit/riff_bytes.h"

// An AVI built here: one video stream, one sound stream, and the sound data
// in the chunks given, each list of them a "movi" list (or "rec " lists in it).
struct PcmAvi {
    uint32_t channels = 2, bits = 16, sampleRate = 8000, rate = 25, scale = 1;
    uint16_t tag = 1;
    bool recLists = false;    // each chunk inside a "rec " list of its own
    bool extension = false;   // the second half of the chunks in a "RIFF" "AVIX" form
    std::vector<std::string> chunks;

    std::string Bytes() const {
        std::string strhV = "vids" + std::string(16, '\0') + Le32(scale) + Le32(rate) + std::string(28, '\0');
        std::string strhA = "auds" + std::string(16, '\0') + Le32(1) + Le32(sampleRate) + std::string(28, '\0');
        std::string wave = std::string(1, static_cast<char>(tag & 0xFF)) + std::string(1, static_cast<char>(tag >> 8)) +
                           std::string(1, static_cast<char>(channels)) + '\0' + Le32(sampleRate) +
                           Le32(sampleRate * channels * bits / 8) +
                           std::string(1, static_cast<char>(channels * bits / 8)) + '\0' +
                           std::string(1, static_cast<char>(bits)) + '\0';
        std::string hdrl = List("hdrl", Chunk("avih", std::string(56, '\0')) +
                                            List("strl", Chunk("strh", strhV) + Chunk("strf", std::string(40, '\0'))) +
                                            List("strl", Chunk("strh", strhA) + Chunk("strf", wave)));
        std::string first, second;
        for (size_t i = 0; i < chunks.size(); ++i) {
            std::string c = Chunk("00dc", "pic") + Chunk("01wb", chunks[i]);
            if (recLists) c = List("rec ", c);
            (extension && i >= chunks.size() / 2 ? second : first) += c;
        }
        std::string body = "AVI " + hdrl + List("movi", first);
        std::string bytes = "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
        if (extension) bytes += Chunk("RIFF", "AVIX" + List("movi", second));
        return bytes;
    }
};

inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    }
    return s;
}

// Bytes cut into chunks of the sizes given (the rest in one more).
inline std::vector<std::string> Split(const std::string& bytes, const std::vector<size_t>& sizes) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t n : sizes) {
        out.push_back(bytes.substr(at, n));
        at += n;
    }
    if (at < bytes.size()) out.push_back(bytes.substr(at));
    return out;
}

// Files whose sound no reader can take, from a PCM AVI: what each reader
// must say of them, and give nothing.
struct SoundlessFile {
    const char* name;
    std::string bytes;
    SoundStatus status;
};

inline std::vector<SoundlessFile> SoundlessFiles(const PcmAvi& pcm) {
    PcmAvi mp3 = pcm;
    mp3.tag = 0x55;
    PcmAvi pcm24 = pcm;
    pcm24.bits = 24;
    PcmAvi surround = pcm;
    surround.channels = 6;
    std::string noSound = pcm.Bytes();
    noSound.replace(noSound.find("auds"), 4, "txts");
    return {
        {"MP3 sound", mp3.Bytes(), SoundStatus::kNotPcm},
        {"24-bit PCM", pcm24.Bytes(), SoundStatus::kNotPcm},
        {"six channels", surround.Bytes(), SoundStatus::kNotPcm},
        {"no sound stream", noSound, SoundStatus::kNoSound},
        {"not an AVI", "RIFF" + Le32(4) + "WAVE", SoundStatus::kNoSound},
        {"empty", "", SoundStatus::kNoSound},
    };
}
