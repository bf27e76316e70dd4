// The video pane: opening the video chosen at start-up, sizing the main
// window around it, and reading the position the clicks record.
#include "ui/video_pane.h"

#include <vfw.h>

#include <cstring>

#include "session/app_state.h"
#include "session/video_probe.h"
#include "media/avi_header.h"
#include "seam/messages.h"
#include "view/window_layout.h"
#include "dialogs/dialogs.h"
#include "win32/wide_text.h"
#include "ui/sound_panel.h"
#include "ui/status_bar.h"
#include "ui/view_state.h"
#include "ui/wine_playbar.h"

namespace {

// Visible child, no open command, no error dialogs of its own, size
// notifications to the parent; playbar and menu shown.
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG | MCIWNDF_NOTIFYSIZE;

wchar_t videoChooserBuffer[kPathSize];
// The pick, as every name the program keeps.
char videoPath[kPathSize];
// The size LayOutWindow was last given, for a layout again.
PictureSize laidOutVideo = {0, 0};

HWND Pane() { return view.videoPane; }

// The work area of the screen the window is on: the screen less its task bars.
RECT WorkArea(HWND mainWindow) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcWork;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The client width the menu bar needs to lie on one row: the right end of
// its last item once the window is wide enough for all of them.
LONG MenuBarWidth(HWND mainWindow, LONG wide) {
    HMENU menu = GetMenu(mainWindow);
    int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    if (count <= 0) return 0;
    // The window is still hidden: this only lays the menu bar out.
    SetWindowPos(mainWindow, nullptr, 0, 0, wide, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT item = {};
    if (!GetMenuItemRect(mainWindow, menu, count - 1, &item)) return 0;
    POINT origin = {0, 0};
    ClientToScreen(mainWindow, &origin);
    return item.right - origin.x;
}

// The height of the pane's playbar: its tallest child.
LONG PlaybarHeight() {
    LONG height = 0;
    for (HWND child = GetWindow(Pane(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = {};
        GetWindowRect(child, &r);
        if (r.bottom - r.top > height) height = r.bottom - r.top;
    }
    return height;
}

// Gives the pane a size of its own when the control's would not do: a
// smaller picture, a top-down one (whose negative height leaves the control
// with no room for it) or a pane wider than its picture.  The picture keeps
// its shown size at the pane's top-left corner.
void SizePane(PictureSize shown, LONG paneWidth) {
    // Measured across: a pane left with no height has no client area to
    // measure, and its border is the same all round.
    RECT outer = {}, inner = {};
    GetWindowRect(Pane(), &outer);
    GetClientRect(Pane(), &inner);
    LONG border = (outer.right - outer.left) - inner.right;
    SetWindowPos(Pane(), nullptr, 0, 0, paneWidth + border, shown.height + PlaybarHeight() + border,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT picture = {0, 0, shown.width, shown.height};
    SendMessageA(Pane(), MCIWNDM_PUT_DEST, 0, reinterpret_cast<LPARAM>(&picture));
}

// Sizes the main window around the video (view/window_layout.h) and shows
// it, at the work area's top-left corner.
void ShowWindowAround(HWND mainWindow, PictureSize video) {
    RECT work = WorkArea(mainWindow);
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    LONG menuWidth = MenuBarWidth(mainWindow, work.right - work.left);
    // The sound panel, when on, takes its room under the strip, and the
    // status bar goes under both: the window grows by their heights.
    LONG panelRoom = SoundPanelRoom();
    int32_t bar = StatusBarHeight();
    WindowLayout layout = LayOutWindow(video, {work.right - work.left, work.bottom - work.top - panelRoom - bar},
                                       {frame.left, frame.top, frame.right, frame.bottom}, menuWidth);
    if (layout.sizePane) SizePane(layout.shown, layout.clientWidth);
    view.stripY = layout.stripY;
    laidOutVideo = video;
    PlaceSoundPanel(layout.shown.height + kStripRoom, layout.clientWidth);
    SetWindowPos(mainWindow, HWND_TOP, work.left, work.top, layout.width, layout.height + panelRoom + bar,
                 SWP_SHOWWINDOW);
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
    AviHeader header;
    AviStatus status = ReadAviHeader(videoPath, &header);
    if (RunningUnderWine() && header.isAvi && !header.hasVideo) return 1;
    // The subtitle file's times follow the video's own rate and size.
    if (status == AviStatus::kRead) app.video = TimingOfAvi(header);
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
    ShowWindowAround(mainWindow, SourceSize(r.right - r.left, r.bottom - r.top));
    StartSoundPeaks(videoPath);
    if (header.hasSound && waveOutGetNumDevs() == 0) ShowStatusNote(kTextNoSoundDevice);

    // Under Wine the playbar needs help to do what the user asks of it.
    if (RunningUnderWine()) FixPlaybar(Pane(), videoPath);
    return 0;
}

void LayOutAgain(HWND mainWindow) {
    if (laidOutVideo.width > 0) ShowWindowAround(mainWindow, laidOutVideo);
}

int32_t CurrentFrame() { return static_cast<int32_t>(SendMessageA(Pane(), MCIWNDM_GETPOSITIONA, 0, 0)); }
