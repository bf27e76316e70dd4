// The subtitle generator: the lyrics file and the click log become the
// subtitle file, by default frame-numbered (line entries first, then
// syllable entries), or one of the timed exports.
#pragma once

#include "seam/front_end.h"
#include "text/text_stream.h"
#include "formats/export.h"
#include "timing/spans.h"

// Reads the lyrics stream and the click-log stream of AppState from their
// starts and writes the subtitle file at the subtitle path, in the format
// that its name asks for.  Returns true when the subtitle file was written;
// otherwise the user has been told, and the previous subtitle file is as it
// was.
bool GenerateSubtitles(OwnerWindow owner);
// The same in the format given.
bool GenerateSubtitlesAs(OwnerWindow owner, SubtitleFormat format);
// The offsets every click is moved by: the frame offset, plus the press and
// release offsets in milliseconds at the open video's rate (told at owner and
// left out when the rate is unknown).
ClickOffsets SessionClickOffsets(OwnerWindow owner);
// The frame-numbered file's two passes; offset is added to every click.
void WriteLineEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, ClickOffsets offset,
                      OwnerWindow owner);
void WriteSyllableEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, ClickOffsets offset);
