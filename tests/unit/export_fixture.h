// The timed exports driven through AppState with real files, as the program
// drives them: shared by the tests of each format and layout.
#pragma once

#include <cstdio>
#include <string>

#include "formats/export.h"
#include "session/app_state.h"
#include "session/generator.h"
#include "session/lyrics.h"
#include "seam/messages.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

inline int ownerTag;
inline const OwnerWindow kOwner = &ownerTag;  // stands for the main window

struct Exported {
    bool written = false;
    std::string output;    // as on disk, less the CR of each CR LF
    std::string bytes;     // as on disk
    std::string messages;  // 'O' owned mismatch, 'U' unowned mismatch, '?' other
};

// The lyrics and clicks as bytes, opened as the program opens them; the video
// at rate/scale frames per second, 320x240.
inline Exported ExportBytes(const std::string& lyrics, const std::string& clicks, SubtitleFormat format,
                     int32_t offset = 0, uint32_t rate = 25, uint32_t scale = 1,
                     const ExportSettings* settings = nullptr) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "song.txt", lyrics);
    WriteFileBytes(dir + "song.frm", clicks);
    std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%ssong.txt", dir.c_str());
    app.lyrics = OpenLyricsFile(app.lyricsPath);
    app.clickLog = OpenTextStream((dir + "song.frm").c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%ssong.out", dir.c_str());
    app.video = {rate, scale, 320, 240};
    app.lagOffset = offset;
    // Without settings, the ASS of one line at a time, byte for byte as it
    // always was; the singer's layout is tested with its settings given.
    if (settings != nullptr) {
        app.exportSettings = *settings;
    } else {
        app.exportSettings.layout = ExportLayout::kSingle;
    }
    Exported e;
    e.written = GenerateSubtitlesAs(kOwner, format);
    std::string bytes = ReadFileBytes(app.subtitlePath);
    e.bytes = bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        e.output += bytes[i];
    }
    for (const RecordedMessage& m : frontEnd.messages) {
        bool mismatch = m.text == kTextMismatch && m.caption == kCaptionWarning;
        e.messages += mismatch && m.owner == kOwner ? 'O' : mismatch && m.owner == kNoOwner ? 'U' : '?';
    }
    return e;
}

// The same with lyrics and clicks in memory form, written with CR LF.
inline Exported Export(const std::string& lyrics, const std::string& clicks, SubtitleFormat format,
                int32_t offset = 0, uint32_t rate = 25, uint32_t scale = 1,
                const ExportSettings* settings = nullptr) {
    return ExportBytes(Disk(lyrics), Disk(clicks), format, offset, rate, scale, settings);
}

