// Moving the video pane from the program's own commands: seeking, playing
// and pausing as the playbar would, and asking what the video is doing.
#pragma once

#include <cstdint>

#include "session/review_rules.h"

void SeekVideo(int32_t frame);
void PlayVideo();
void PauseVideo();
PlayState VideoPlayState();
