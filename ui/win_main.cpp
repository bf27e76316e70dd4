// The program's entry point: start-up in its order (session/startup.h), then
// the message loop.
#include <windows.h>

#include "session/startup.h"
#include "ui/lyric_strip.h"
#include "ui/main_window.h"
#include "ui/sound_panel.h"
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
        // Without its sound panel the program times as ever.
        if (view.videoPane != nullptr) CreateSoundPanel(window_, instance_);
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

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        // The timing keys are taken here, before the focused control has them.
        if (RouteTimingKey(window, message)) {
            RefreshSoundPanel();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
