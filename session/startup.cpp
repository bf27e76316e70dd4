// The start-up steps that need no window, in their order.
#include "session/startup.h"

#include "seam/front_end.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/choosers.h"
#include "session/click_log.h"
#include "session/config.h"
#include "session/lyrics.h"
#include "session/working_files.h"

int OpenWorkingFiles() {
    // Two names of one file would have the click log emptied over the lyrics,
    // or a generation write over an input: nothing is opened then.
    if (const char* clash = StartUpClashText()) {
        ShowMessage(kNoOwner, clash, kCaptionErrorBang);
        return 1;
    }
    if (!StartNewClickLog()) {
        ShowMessage(kNoOwner, kTextClickLogUnwritable, kCaptionErrorBang);
        return 1;
    }
    app.lyrics = OpenLyricsFile(app.lyricsPath);
    if (app.lyrics == nullptr) ChooseLyricsFile(kNoOwner);
    if (app.lyrics == nullptr) {
        ShowMessage(kNoOwner, kTextLyricsUnreadable, kCaptionErrorBang);
        return 1;
    }
    NextSegment();
    return 0;
}

bool StartProgram(StartUpWindow& window, int* code) {
    *code = LoadConfiguration();
    if (*code != 0) return false;
    *code = OpenWorkingFiles();
    if (*code != 0) return false;
    // Failures from here on end the program with 0, as a cancelled video does.
    *code = 0;
    if (!window.MakeClass()) return false;
    if (!window.MakeWindow()) {
        ShowMessage(kNoOwner, kTextNoWindow, kCaptionWindowError);
        return false;
    }
    if (!window.MakePane()) {
        window.DropWindow();
        return false;
    }
    if (!window.PickVideo()) {
        ShowMessage(window.Owner(), kTextVideoUnreadable, kCaptionError);
        return false;
    }
    window.ShowStrip();
    return true;
}
