// The video pane: opening the video chosen at start-up, sizing the main
// window around it, and reading the position the clicks record.
#include "ui/video_pane.h"

#include <vfw.h>

#include <cstring>


#include "core/app_state.h"
#include "core/messages.h"
#include "dialogs/dialogs.h"
#include "ui/wine_avi_check.h"
#include "ui/wide_text.h"
#include "ui/wine_playbar.h"

namespace {

// Visible child, no open command, no error dialogs of its own, size
// notifications to the parent; playbar and menu shown.
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG |
                             MCIWNDF_NOTIFYSIZE;

wchar_t videoChooserBuffer[kPathSize];
// The pick, as every name the program keeps.
char videoPath[kPathSize];

// A file without pictures gives no source rectangle; size as for a small video.
constexpr LONG kDefaultVideoWidth = 320;
constexpr LONG kDefaultVideoHeight = 240;

// Room under the video for the lyric strip, and the strip's text line in it.
constexpr LONG kStripOffset = 26;
constexpr LONG kStripRoom = 65;

HWND Pane() {
    return static_cast<HWND>(app.videoPane);
}

bool ChooseVideo(HWND mainWindow) {
    return ShowOpenFileDialog(mainWindow, kFilterVideo, videoChooserBuffer, videoPath, sizeof videoPath) ==
           Pick::kPicked;
}

}  // namespace

HWND CreateVideoPane(HWND mainWindow, HINSTANCE instance) {
    return MCIWndCreateA(mainWindow, instance, kPaneStyle, nullptr);
}

int OpenVideo(HWND mainWindow) {
    // Shown once: a cancel ends the program, unlike the other choosers.
    if (!ChooseVideo(mainWindow)) return 1;
    // Where Windows would open such a file (and size the window from 320x240
    // below), Wine's player crashes: it is refused as the pane refuses others.
    if (RunningUnderWine() && IsAviWithoutPictures(videoPath)) return 1;
    std::wstring wideVideoPath = Widen(videoPath);
    if (SendMessageW(Pane(), MCIWNDM_OPENW, 0, reinterpret_cast<LPARAM>(wideVideoPath.c_str())) != 0)
        return 1;
    SendMessageA(Pane(), MCIWNDM_SETTIMEFORMATA, 0, reinterpret_cast<LPARAM>("frames"));
    // Known to the core, which keeps every working file off it.
    std::memcpy(app.videoPath, videoPath, sizeof app.videoPath);
    app.videoPath[sizeof app.videoPath - 1] = '\0';
    ShowWindow(Pane(), SW_SHOW);
    InvalidateRect(mainWindow, nullptr, FALSE);
    UpdateWindow(mainWindow);

    // Marked so that an unanswered request is seen rather than used.
    RECT r = {0, 0, -1, -1};
    SendMessageA(Pane(), MCIWNDM_GET_SOURCE, 0, reinterpret_cast<LPARAM>(&r));
    if (r.right <= r.left || r.bottom <= r.top) r = {0, 0, kDefaultVideoWidth, kDefaultVideoHeight};

    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    app.stripY = r.bottom + kStripOffset;
    r.bottom += kStripRoom;
    // Keep the size, move the window to the screen's edge.
    if (r.left < 0) {
        r.right -= r.left;
        r.left = 0;
    }
    if (r.top < 0) {
        r.bottom -= r.top;
        r.top = 0;
    }
    SetWindowPos(mainWindow, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);

    // Under Wine the playbar needs help to do what the user asks of it.
    if (RunningUnderWine()) FixPlaybar(Pane(), videoPath);
    return 0;
}

int32_t CurrentFrame() {
    return static_cast<int32_t>(SendMessageA(Pane(), MCIWNDM_GETPOSITIONA, 0, 0));
}
