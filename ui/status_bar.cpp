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

// Where the parts end from the left, in pixels; the last takes the rest.
constexpr int kPartEnds[] = {140, 280, 360, -1};
// Below this width the parts shrink in proportion, so that the last one (what
// was just done: the file written, a silent system) stays on the window.
constexpr int kFullWidth = 480;

// The parts laid out for the bar's width.
void SetParts() {
    RECT client = {};
    GetClientRect(bar, &client);
    int ends[4];
    for (int i = 0; i < 4; ++i)
        ends[i] = kPartEnds[i] < 0 || client.right >= kFullWidth ? kPartEnds[i]
                                                                 : kPartEnds[i] * client.right / kFullWidth;
    SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(ends));
}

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
    if (bar != nullptr) SetParts();
    return bar;
}

int StatusBarHeight() {
    if (bar == nullptr) return 0;
    RECT r = {};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

void PlaceStatusBar() {
    if (bar == nullptr) return;
    SendMessageW(bar, WM_SIZE, 0, 0);
    SetParts();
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
