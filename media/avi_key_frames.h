// The key frames of an AVI file's first video stream, read from the file's
// index ("idx1"): a player that decodes only the frame it is asked for (as
// Wine's does on a seek) must start from the key frame before it to show a
// whole picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// Fills keys with the numbers, rising, of the first video stream's key
// frames, and returns true.  False, with keys empty, when the file is not a
// RIFF AVI, is cut short, or has no index entry for that stream.  Every size
// in the file is bounded by what is left of it.
bool ReadAviKeyFrames(std::FILE* file, std::vector<int32_t>* keys);

// The last key frame at or before frame; frame itself when keys has none.
int32_t KeyFrameAtOrBefore(const std::vector<int32_t>& keys, int32_t frame);
