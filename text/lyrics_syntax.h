// Folder text/: the text streams, the encodings and the lyrics' own bytes, on the seam.
// The bytes that give a lyrics line its shape, for every reader and writer.
#pragma once

#include <cstddef>
#include <cstring>

// Before each syllable.
constexpr char kMark = '&';
// Where a line splits in two on the strip; the frame file keeps it, doubled.
constexpr char kBar = '|';
// Under a syllable, in the frame file's marker lines.
constexpr char kMarker = '\xFD';

// The first c in [from, to), or nullptr.
inline const char* FindByte(const char* from, const char* to, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
}
