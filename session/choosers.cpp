// The lyrics chooser and the chooser of the click log to generate from.
#include "session/choosers.h"

#include <cstring>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/lyrics.h"
#include "seam/messages.h"
#include "session/working_files.h"

void ChooseLyricsFile(OwnerWindow owner) {
    char picked[kPathSize] = {};
    for (;;) {
        if (!AskLyricsFile(owner, picked, sizeof picked)) {
            // The chooser cannot be shown at all: say so once and keep what is
            // open, rather than showing it again without end.
            ShowMessage(owner, kTextChooserFailed, kCaptionError);
            return;
        }
        picked[kPathSize - 1] = '\0';
        // The click log or the subtitle file as lyrics would be emptied or
        // overwritten by the next click or generation: the chooser comes back.
        Clash clash = ClashForLyrics(picked);
        if (clash == Clash::kNone) break;
        ShowMessage(owner, ClashText(clash), kCaptionError);
    }
    std::strcpy(app.lyricsPath, picked);
    CloseTextStream(app.lyrics);
    app.lyrics = OpenLyricsFile(app.lyricsPath);
    if (app.lyrics == nullptr) {
        ShowMessage(owner, kTextFileUnreadable, kCaptionError);
        EndProgram(1);
    }
}

bool ChooseGenerateSource(OwnerWindow owner) {
    char picked[kPathSize] = {};
    if (!AskGenerateSource(owner, picked, sizeof picked)) {
        ShowMessage(owner, kTextChooserFailed, kCaptionError);
        return false;
    }
    picked[kPathSize - 1] = '\0';
    return UseClickLogSource(owner, picked);
}
