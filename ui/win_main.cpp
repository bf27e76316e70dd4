// The program's entry point: start-up in order, then the message loop.
#include <windows.h>

#include "session/config.h"
#include "session/startup.h"
#include "seam/messages.h"
#include "ui/lyric_strip.h"
#include "resources/resource.h"
#include "ui/main_window.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"
#include "ui/timing_keys.h"
#include "ui/video_pane.h"
#include "ui/view_state.h"
#include "win32/program_instance.h"
#include "win32/wide_text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int code = LoadConfiguration();
    if (code != 0) return code;
    code = OpenWorkingFiles();
    if (code != 0) return code;
    programInstance = instance;

    // Failures from here on end the program with 0, as a cancelled video does.
    if (!RegisterMainWindowClass(instance)) return 0;
    HWND window = CreateMainWindow(instance);
    if (window == nullptr) {
        ShowMessageBox(nullptr, kTextNoWindow, kCaptionWindowError);
        return 0;
    }
    HWND pane = CreateVideoPane(window, instance);
    if (pane == nullptr) {
        DestroyWindow(window);
        return 0;
    }
    view.videoPane = pane;
    // Before the video: the window is sized with the bar's height in it.
    CreateStatusBar(window, instance);

    if (OpenVideo(window) != 0) {
        ShowMessageBox(window, kTextVideoUnreadable, kCaptionError);
        return 0;
    }
    DrawSegment(window);
    SetTimer(window, kFollowTimer, kFollowPeriodMs, nullptr);
    HACCEL keys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_KEYS));
    HACCEL reviewKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_REVIEW_KEYS));

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        // The timing keys are taken here, before the focused control has them.
        if (RouteTimingKey(window, message)) continue;
        // The menu's keys, whichever control has the focus; the review's
        // arrows and Enter only in review, so that they work the playbar else.
        if (InReview() && TranslateAcceleratorA(window, reviewKeys, &message)) continue;
        if (TranslateAcceleratorA(window, keys, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
