// The status bar: the platform's status window with four parts.
#include "ui/status_bar.h"

#include <commctrl.h>

#include <string>

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_history.h"
#include "session/lyrics.h"
#include "session/review_rules.h"
#include "ui/review_mode.h"
#include "ui/video_control.h"
#include "ui/video_pane.h"
#include "win32/wide_text.h"

namespace {

HWND bar = nullptr;
std::string note;
// The song's length in clicks, read once a lyrics stream is seen: the
// status is refreshed often, the lyrics file read again only when it changes.
const TextStream* countedLyrics = nullptr;
size_t songClicks = 0;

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

void RefreshStatusBar() {
    if (bar == nullptr) return;
    if (countedLyrics != app.lyrics) {
        countedLyrics = app.lyrics;
        songClicks = ClicksInSong();
    }
    std::string where;
    if (InReview()) {
        where = ReviewStatus(songClicks);
    } else {
        where = SyllableStatus(static_cast<size_t>(app.steps) + 1, songClicks);
    }
    SetPart(0, where);
    SetPart(1, VideoPlaceStatus(CurrentFrame(), app.video));
    SetPart(2, PlayStateStatus(VideoPlayState()));
    SetPart(3, note);
}

void ShowStatusNote(const char* text) {
    note = text;
    RefreshStatusBar();
}
