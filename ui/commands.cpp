// Folder ui/: the Win32 program: start-up, main window, video pane, lyric strip, timing keys, menu commands.
// The main window's menu commands and ShutDown, the one way out of the program.
#include "ui/commands.h"

#include "session/app_state.h"
#include "session/choosers.h"
#include "session/click_log.h"
#include "session/config.h"
#include "session/lyrics.h"
#include "seam/messages.h"
#include "text/text_stream.h"
#include "dialogs/dialogs.h"
#include "session/generator.h"
#include "resources/resource.h"
#include "seam/path_names.h"
#include "ui/lyric_strip.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"

#include <string>
#include "win32/wide_text.h"

namespace {

// The generator reads the click log twice and its end-check message has no
// owner, so the main window stays enabled meanwhile: the flag makes the
// strip ignore presses and releases, and the menu its commands, until the
// generation is over.  A close asked for meanwhile is done then, once the
// subtitle file is whole.
void GenerateGuarded(HWND window) {
    app.generating = true;
    bool written = GenerateSubtitles(window);
    app.generating = false;
    if (written) ShowStatusNote((std::string(kTextWrittenTo) + LastPart(app.subtitlePath, kPlatformPathStyle)).c_str());
    if (app.shutDownPending) ShutDown();
}

// Back to the first syllable with an empty click log; the video stays where
// it is, the user takes it back with the playbar.
void Restart(HWND window) {
    if (InReview()) HandleReviewCommand(window, IDM_REVIEW);
    // The take so far is kept beside the new log, under its date.
    if (!StartNewClickLog()) {
        // Otherwise the next clicks would be lost without a word.
        ShowMessageBox(window, kTextClickLogUnwritable, kCaptionErrorBang);
    }
    RestartLyrics();
    DrawSegment(window);
}

// Generation from a click log the user picks.  The chosen file is opened
// before the current log is closed, so a file that cannot be read leaves
// the log recording and nothing is generated.
void GenerateFromChosenLog(HWND window) {
    if (!ChooseGenerateSource(window)) return;
    GenerateGuarded(window);
}

}  // namespace

void HandleCommand(HWND window, int id) {
    if (app.generating) {
        // Only "&Quitter" counts, and it waits for the end of the generation.
        if (id == IDM_QUIT) ShutDown();
        return;
    }
    if (HandleReviewCommand(window, id)) return;
    switch (id) {
    case IDM_QUIT:
        ShutDown();
        break;
    case IDM_ABOUT:
        ShowAboutBox(window);
        break;
    case IDM_RESTART:
        Restart(window);
        break;
    // The strip and the cursor stay: the new file's lines follow the
    // segments left in the current line.
    case IDM_LYRICS_FILE:
        ChooseLyricsFile(window);
        break;
    case IDM_SUBTITLE_FILE:
        FileNameDialog(window, FileNameTarget::kSubtitleFile);
        break;
    case IDM_CLICKLOG_FILE:
        FileNameDialog(window, FileNameTarget::kClickLog);
        break;
    case IDM_GENERATE:
        GenerateGuarded(window);
        break;
    case IDM_GENERATE_FROM:
        GenerateFromChosenLog(window);
        break;
    default:
        break;
    }
}

void ShutDown() {
    // Closing the log under a running generation would end it half-written.
    if (app.generating) {
        app.shutDownPending = true;
        return;
    }
    app.shutDownPending = false;
    // Closing writes out whatever the log still holds before the names are
    // saved; the lyrics stream and the video go with the process.
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    SaveConfiguration();
    PostQuitMessage(0);
}
