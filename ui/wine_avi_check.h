// Wine's AVI player crashes on an AVI file without a picture stream instead
// of refusing it; this tells such files apart before the pane opens one.
#pragma once

// True for a RIFF AVI file whose headers hold no video stream.
bool IsAviWithoutPictures(const char* path);
