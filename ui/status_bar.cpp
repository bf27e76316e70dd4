// The status bar: the platform's status window with four parts.
#include "ui/status_bar.h"

#include <commctrl.h>

#include <string>

#include "session/app_state.h"
#include "session/review_rules.h"
#include "win32/wide_text.h"

namespace {

HWND bar = nullptr;
std::string note;

// Widths of the parts from the left, in pixels; the last takes the rest.
constexpr int kPartEnds[] = {140, 280, 360, -1};

void SetPart(int part, const std::string& text) {
    std::wstring wide = Widen(text.c_str());
    wchar_t shown[256] = {};
    SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(shown));
    // Unchanged text is not sent again, so the bar does not flicker.
    if (wide.size() < 255 && wide == shown) return;
    SendMessageW(bar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(wide.c_str()));
}

}  // namespace

HWND CreateStatusBar(HWND mainWindow, HINSTANCE instance) {
    bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, mainWindow, nullptr,
                          instance, nullptr);
    if (bar != nullptr) SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(kPartEnds));
    return bar;
}

int StatusBarHeight() {
    if (bar == nullptr) return 0;
    RECT r = {};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

void PlaceStatusBar() {
    if (bar != nullptr) SendMessageW(bar, WM_SIZE, 0, 0);
}

void ShowStatus(const std::string& where, int32_t frame, PlayState state) {
    if (bar == nullptr) return;
    SetPart(0, where);
    SetPart(1, VideoPlaceStatus(frame, app.video));
    SetPart(2, PlayStateStatus(state));
    SetPart(3, note);
}

void ShowStatusNote(const char* text) {
    note = text;
    if (bar != nullptr) SetPart(3, note);
}
