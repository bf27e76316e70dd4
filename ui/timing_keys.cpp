// The keys that time the song: the space bar as the mouse button, Backspace
// and Ctrl+Z to take back the last click.
#include "ui/timing_keys.h"

#include "session/held_press.h"
#include "session/take_back.h"
#include "ui/input_state.h"
#include "resources/resource.h"
#include "ui/lyric_strip.h"
#include "ui/review_mode.h"
#include "ui/taps.h"

namespace {

// Bit 30 of a key message: the key was already down, so this is auto-repeat.
constexpr LPARAM kWasDown = LPARAM(1) << 30;

bool ForMainWindow(HWND mainWindow, HWND target) {
    return target == mainWindow || IsChild(mainWindow, target);
}

void TakeBack(HWND window) {
    if (TakeBackLastClick(MouseButtonDown(), SpaceBarDown())) RedrawStrip(window);
}

}  // namespace

bool RouteTimingKey(HWND mainWindow, const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
    if (!ForMainWindow(mainWindow, message.hwnd)) return false;
    bool down = message.message == WM_KEYDOWN;
    bool repeat = down && (message.lParam & kWasDown) != 0;
    switch (message.wParam) {
    case VK_SPACE:
        // The key's auto-repeat adds nothing: one press, one release.
        if (repeat) return true;
        if (down) {
            if (TakePress(PressInput::kKey, MouseButtonDown())) TapPress(mainWindow);
        } else {
            if (TakeRelease(PressInput::kKey, MouseButtonDown())) TapRelease(mainWindow);
        }
        return true;
    case VK_BACK:
        // Choice: a held Backspace takes back one click, not one per repeat,
        // so that a key left down cannot undo a whole song.
        if (down && !repeat && !InReview()) TakeBack(mainWindow);
        return true;
    case 'Z':
    case 'Y':
        // Undo and redo of any change to the log; a tap undone is taken back.
        if (GetKeyState(VK_CONTROL) >= 0) return false;
        if (down && !repeat) HandleReviewCommand(mainWindow, message.wParam == 'Z' ? IDM_UNDO : IDM_REDO);
        return true;
    default:
        return false;
    }
}
