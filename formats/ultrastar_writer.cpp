// UltraStar txt, as karaoke games read it: one freestyle note (F) per
// syllable, a line break (-) between rows, duets as P1 and P2.  One beat is
// one frame, so every syllable's press and release frames come back exactly.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/export_writers.h"

namespace {

struct Note {
    int32_t start;
    int32_t length;
    std::string text;
    bool breakBefore;  // a new row starts with it
};

// The notes of the lines sung by the part (1 or 2); a line for both is in
// both parts.
std::vector<Note> NotesOf(const std::vector<SongLine>& song, int part, bool duet) {
    std::vector<Note> notes;
    for (const SongLine& line : song) {
        if (duet) {
            bool sings = line.singer == Singer::kBoth || (part == 1) == (line.singer == Singer::kFirst);
            if (!sings) continue;
        }
        std::string before;  // text waiting for the next note
        bool rowStarts = true;
        for (const SongPiece& p : line.pieces) {
            if (p.kind == KaraokePiece::kRowBreak) {
                rowStarts = true;
                before.clear();
                continue;
            }
            if (p.kind == KaraokePiece::kText) {
                // Text after a syllable belongs to it ("Le "), before the
                // row's first one to that first one.
                if (!rowStarts && !notes.empty()) notes.back().text += p.text;
                else before += p.text;
                continue;
            }
            notes.push_back({p.startFrame, p.endFrame - p.startFrame, before + p.text, rowStarts});
            before.clear();
            rowStarts = false;
        }
    }
    return notes;
}

std::string NoteLines(const std::vector<Note>& notes) {
    std::string text;
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        if (n.breakBefore && i > 0) {
            // The break at the end of the row before, or at this row's
            // first note when the two overlap.
            int32_t at = notes[i - 1].start + notes[i - 1].length;
            if (at > n.start) at = n.start;
            text += "- " + std::to_string(at) + "\n";
        }
        // The text goes as it is but for its line ends, which would end the note.
        std::string shown = n.text;
        for (char& c : shown) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        text += "F " + std::to_string(n.start) + " " + std::to_string(n.length) + " 0 " + shown + "\n";
    }
    return text;
}

}  // namespace

std::string UltraStarBpm(const VideoTiming& video) {
    // A beat lasts 15/BPM seconds (the file's BPM counts quarter beats): one
    // frame of scale/rate seconds is BPM = 15 * rate / scale, written with ten
    // decimals when it does not end sooner.
    uint64_t whole = 15ull * video.rate / video.scale;
    uint64_t remainder = 15ull * video.rate % video.scale;
    std::string text = std::to_string(whole);
    if (remainder != 0) {
        text += ".";
        for (int digit = 0; digit < 10 && remainder != 0; ++digit) {
            remainder *= 10;
            text.push_back(static_cast<char>('0' + remainder / video.scale));
            remainder %= video.scale;
        }
    }
    return text;
}

void WriteUltraStar(TextStream* out, const VideoTiming& video, const std::vector<SongLine>& song,
                    const ExportSettings& settings, const std::string& fallbackTitle) {
    bool duet = false;
    for (const SongLine& line : song) duet = duet || line.singer != Singer::kFirst;
    // Choice: games refuse a song without title and artist; the lyrics
    // file's name and "Inconnu" stand in for the ones not given.
    std::string text = "#TITLE:" + std::string(settings.title[0] != '\0' ? settings.title : fallbackTitle.c_str()) +
                       "\n#ARTIST:" + std::string(settings.artist[0] != '\0' ? settings.artist : "Inconnu") + "\n";
    text += "#ENCODING:UTF8\n#BPM:" + UltraStarBpm(video) + "\n#GAP:0\n";
    if (duet) {
        text += "P1\n" + NoteLines(NotesOf(song, 1, true)) + "P2\n" + NoteLines(NotesOf(song, 2, true));
    } else {
        text += NoteLines(NotesOf(song, 1, false));
    }
    text += "E\n";
    WriteUnchanged(out, text.data(), text.size());
}
