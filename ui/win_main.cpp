// The program's entry point: start-up in its order (session/startup.h), then
// the message loop.
#include <windows.h>

#include "session/startup.h"
#include "ui/lyric_strip.h"
#include "resources/resource.h"
#include "ui/main_window.h"
#include "ui/sound_panel.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"
#include "ui/timing_keys.h"
#include "ui/video_pane.h"
#include "ui/view_state.h"
#include "win32/program_instance.h"

namespace {

// The start-up's window steps, made with the system's windows.
class Win32StartUp : public StartUpWindow {
public:
    explicit Win32StartUp(HINSTANCE instance) : instance_(instance) {}
    bool MakeClass() override { return RegisterMainWindowClass(instance_); }
    bool MakeWindow() override {
        window_ = CreateMainWindow(instance_);
        return window_ != nullptr;
    }
    bool MakePane() override {
        view.videoPane = CreateVideoPane(window_, instance_);
        // Without its sound panel the program times as ever; the status bar
        // comes before the video, so that the window is sized with it.
        if (view.videoPane != nullptr) {
            CreateSoundPanel(window_, instance_,
                             {InReview, ReviewMayMoveEnds, ReviewSelection, ReviewSelect, ReviewSeek, ReviewMoveEnd});
            CreateStatusBar(window_, instance_);
        }
        return view.videoPane != nullptr;
    }
    void DropWindow() override { DestroyWindow(window_); }
    bool PickVideo() override { return OpenVideo(window_) == 0; }
    OwnerWindow Owner() override { return window_; }
    void ShowStrip() override { RedrawStrip(window_); }
    HWND Window() const { return window_; }

private:
    HINSTANCE instance_;
    HWND window_ = nullptr;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    programInstance = instance;
    Win32StartUp startUp(instance);
    int code = 0;
    if (!StartProgram(startUp, &code)) return code;
    HWND window = startUp.Window();
    KeepTimingKeysFromMenus(window);
    SetTimer(window, kFollowTimer, kFollowPeriodMs, nullptr);
    HACCEL keys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_KEYS));
    HACCEL reviewKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_REVIEW_KEYS));

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        // The timing keys are taken here, before the focused control has them.
        if (RouteTimingKey(window, message)) {
            RefreshSoundPanel();
            continue;
        }
        // The menu's keys, whichever control has the focus; the review's
        // arrows and Enter only in review, so that they work the playbar else.
        if (InReview() && TranslateAcceleratorA(window, reviewKeys, &message)) continue;
        if (TranslateAcceleratorA(window, keys, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
