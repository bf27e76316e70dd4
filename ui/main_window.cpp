// The main window: the class "Zarbel", the window "Zarbel 2.0" and the
// procedure that hands each message to the part of the program it is for.
#include "ui/main_window.h"

#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/lyric_strip.h"
#include "ui/sound_panel.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"
#include "ui/taps.h"
#include "win32/wide_text.h"

namespace {

constexpr char kClassName[] = "Zarbel";
constexpr char kMenuName[] = "Zarbel";
constexpr char kTitle[] = "Zarbel 2.0";
// Outer size until OpenVideo sizes the window around the video.
constexpr int kInitialWidth = 180;
constexpr int kInitialHeight = 45;

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    // No CS_DBLCLKS: a quick second click must arrive as a press and a release.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    // The program's own icon (105, the about box's) rather than the system's
    // default: the user finds the window by it in the task bar.
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_ZARBEL));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = kMenuName;
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
    // Hidden: the window first shows when OpenVideo sizes it to the video.
    return CreateWindowExW(0, Widen(kClassName).c_str(), Widen(kTitle).c_str(), WS_OVERLAPPEDWINDOW,
                           CW_USEDEFAULT, 0, kInitialWidth, kInitialHeight, nullptr, nullptr, instance,
                           nullptr);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        TapPress(window, PressInput::kMouse);
        RefreshSoundPanel();
        return 0;
    case WM_LBUTTONUP:
        TapRelease(window, PressInput::kMouse);
        RefreshSoundPanel();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintStrip(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Not destroyed here: the program ends through the quit message.
        ShutDown();
        return 0;
    case WM_COMMAND:
        HandleCommand(window, LOWORD(wParam));
        RefreshSoundPanel();
        return 0;
    case WM_TIMER:
        if (wParam == kFollowTimer) {
            FollowVideo(window);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SIZE:
        PlaceStatusBar();
        FitSoundPanelWidth(LOWORD(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
