// The subtitle generator: the lyrics file and the click log become the
// frame-numbered subtitle file, line entries first, then syllable entries.
#pragma once

#include "core/front_end.h"
#include "core/text_stream.h"

// Reads the lyrics stream and the click-log stream of AppState from their
// starts and writes the subtitle file at the subtitle path.  Returns true
// when the subtitle file was written; otherwise the user has been told, and
// the previous subtitle file is as it was.
bool GenerateSubtitles(OwnerWindow owner);
void WriteLineEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, OwnerWindow owner);
void WriteSyllableEntries(TextStream* out, TextStream* lyrics, TextStream* clicks);
