// The keys that time the song: the space bar as the mouse button, Backspace
// and Ctrl+Z to take back the last click.  Their rules are the session's
// (session/key_rules.h); this side only reads the system's key messages.
#include "ui/timing_keys.h"

#include "session/held_press.h"
#include "session/key_rules.h"
#include "resources/resource.h"
#include "ui/lyric_strip.h"
#include "ui/review_mode.h"
#include "ui/taps.h"

namespace {

// Bit 30 of a key message: the key was already down, so this is auto-repeat.
constexpr LPARAM kWasDown = LPARAM(1) << 30;

HWND timedWindow = nullptr;
HHOOK menuFilter = nullptr;

bool ForMainWindow(HWND mainWindow, HWND target) {
    return target == mainWindow || IsChild(mainWindow, target);
}

TimingKey KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_SPACE:
        return TimingKey::kSpace;
    case VK_BACK:
        return TimingKey::kBackspace;
    case 'Z':
        return TimingKey::kZ;
    case 'Y':
        return TimingKey::kY;
    default:
        return TimingKey::kOther;
    }
}

// True when the message was a timing key, now handled.
bool Act(HWND mainWindow, const MSG& message, bool menuOpen) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
    KeyMessage key = {KeyOf(message.wParam), message.message == WM_KEYDOWN, (message.lParam & kWasDown) != 0,
                      GetKeyState(VK_CONTROL) < 0, menuOpen};
    switch (TimingKeyAction(key)) {
    case KeyAction::kPassOn:
        return false;
    case KeyAction::kSwallow:
        break;
    case KeyAction::kPress:
        TapPress(mainWindow, PressInput::kKey);
        break;
    case KeyAction::kRefusePress:
        RefusePress(PressInput::kKey);
        break;
    case KeyAction::kRelease:
        TapRelease(mainWindow, PressInput::kKey);
        break;
    case KeyAction::kTakeBack:
        // In review the taps record nothing, and take back nothing either.
        if (!InReview()) TakeBackClick(mainWindow);
        break;
    case KeyAction::kUndo:
        HandleReviewCommand(mainWindow, IDM_UNDO);
        break;
    case KeyAction::kRedo:
        HandleReviewCommand(mainWindow, IDM_REDO);
        break;
    }
    return true;
}

// The menus run their own message loop; its messages pass here first.
LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && Act(timedWindow, *reinterpret_cast<const MSG*>(lParam), true)) return TRUE;
    return CallNextHookEx(menuFilter, code, wParam, lParam);
}

}  // namespace

bool RouteTimingKey(HWND mainWindow, const MSG& message) {
    if (!ForMainWindow(mainWindow, message.hwnd)) return false;
    return Act(mainWindow, message, false);
}

void KeepTimingKeysFromMenus(HWND mainWindow) {
    timedWindow = mainWindow;
    if (menuFilter == nullptr) menuFilter = SetWindowsHookExW(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId());
}
