// Folder ui/: the Win32 program: start-up, main window, video pane, lyric strip, timing keys, menu commands.
// The main window's menu commands and ShutDown, the one way out of the program.
#include "ui/commands.h"

#include "session/app_state.h"
#include "session/calibration.h"
#include "session/choosers.h"
#include "dialogs/dialogs.h"
#include "session/generator.h"
#include "session/program_flow.h"
#include "seam/messages.h"
#include "session/config.h"
#include "win32/wide_text.h"
#include "resources/resource.h"
#include "seam/messages.h"
#include "seam/path_names.h"
#include "ui/lyric_strip.h"
#include "ui/sound_panel.h"
#include "ui/video_pane.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"

#include <string>

namespace {

// The generation, and the file it wrote in the status bar.
bool GenerateAndSay(OwnerWindow owner) {
    if (!GenerateSubtitles(owner)) return false;
    ShowStatusNote((std::string(kTextWrittenTo) + LastPart(app.subtitlePath, kPlatformPathStyle)).c_str());
    return true;
}

void Generate(HWND window) {
    // A close asked for meanwhile is done now, once the subtitle file is whole.
    if (GenerateGuarded(window, GenerateAndSay)) ShutDown();
}

void Restart(HWND window) {
    if (InReview()) HandleReviewCommand(window, IDM_REVIEW);
    RestartSong(window);
    RedrawStrip(window);
}

// Generation from a click log the user picks.  The chosen file is opened
// before the current log is closed, so a file that cannot be read leaves
// the log recording and nothing is generated.
void GenerateFromChosenLog(HWND window) {
    if (!ChooseGenerateSource(window)) return;
    Generate(window);
}

// The calibration song's taps against its bursts: the lags are shown, and
// kept as the offsets when the user says yes.
void MeasureReactionTime(HWND window) {
    LagEstimate estimate;
    const char* failure = nullptr;
    switch (MeasureReactionLag(&estimate)) {
    case Calibration::kMeasured:
        break;
    case Calibration::kNoBursts:
        failure = kTextNoBursts;
        break;
    case Calibration::kTooFewTaps:
        failure = kTextTooFewTaps;
        break;
    case Calibration::kNoRate:
        failure = kTextNoRateToMeasure;
        break;
    }
    if (failure != nullptr) {
        ShowMessageBox(window, failure, kCaptionCalibration);
        return;
    }
    int answer = MessageBoxW(window, Widen(LagReport(estimate).c_str()).c_str(), Widen(kCaptionCalibration).c_str(),
                             MB_YESNO);
    if (answer == IDYES) KeepMeasuredOffsets(estimate);
}

}  // namespace

void HandleCommand(HWND window, int id) {
    if (!CommandRuns(id == IDM_QUIT)) return;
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
        Generate(window);
        break;
    case IDM_GENERATE_FROM:
        GenerateFromChosenLog(window);
        break;
    case IDM_OFFSETS:
        OffsetsDialog(window);
        break;
    case IDM_CALIBRATE:
        MeasureReactionTime(window);
        break;
    case IDM_SOUND_PANEL:
        ToggleSoundPanel();
        LayOutAgain(window);
        break;
    case IDM_SOUND_SPECTRUM:
        ToggleSoundSpectrum();
        break;
    default:
        break;
    }
}

void ShutDown() {
    if (ShutDownNow()) {
        StopSoundPeaks();
        PostQuitMessage(0);
    }
}
