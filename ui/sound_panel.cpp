// The sound panel: a child window that draws, from the peaks read in the
// background and the timed syllables read from the files, the picture of the
// sound around the video's position, and follows the position by a timer.
#include "ui/sound_panel.h"

#include <windows.h>
#include <windowsx.h>
#include <vfw.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/avi_sound.h"
#include "resources/resource.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/config.h"
#include "session/log_edits.h"
#include "session/timed_syllables.h"
#include "ui/view_state.h"
#include "view/sound_geometry.h"
#include "win32/wide_text.h"

namespace {

constexpr char kPanelClass[] = "ZarbelSon";
constexpr UINT kPeaksRead = WM_APP + 1;
constexpr UINT_PTR kFollowTimer = 0x5A50;
// Choice: up to 20 redraws a second, and only when the frame changed (the
// processor time of playback stays within half as much again as without).
constexpr UINT kFollowPeriodMs = 50;
constexpr uint32_t kPeaksPerFrame = 4;
constexpr LONG kGap = 4;  // between the strip and the panel
// From the top: the waveform, the spans' band, the ticks' band.
constexpr LONG kTickBand = 14;
constexpr LONG kSpanBand = 18;

constexpr COLORREF kBackground = RGB(16, 16, 24);
constexpr COLORREF kWave = RGB(80, 200, 120);
constexpr COLORREF kPlayhead = RGB(255, 255, 255);
constexpr COLORREF kSpan = RGB(70, 110, 200);
constexpr COLORREF kHeld = RGB(255, 0, 0);  // the strip's red
constexpr COLORREF kNext = RGB(255, 200, 0);
constexpr COLORREF kTick = RGB(150, 150, 150);

// What the background reading hands over.
struct PeaksJob {
    char path[kPathSize];
    SoundPeaks peaks;
    std::atomic<bool> stop{false};
};

// An end of a span being dragged in review.  The picture holds still under
// the pointer meanwhile; the edit is made once, when the button is let go.
struct Drag {
    bool on = false;
    size_t index = 0;
    ClickEdge edge = ClickEdge::kPress;
    int32_t from = 0;       // the end's frame when grabbed
    int64_t grabbed = 0;    // the frame under the pointer then
    int32_t to = 0;         // where it would land now
    int32_t viewFrame = 0;  // the frame the picture is drawn around
};

struct Panel {
    HWND window = nullptr;
    HWND mainWindow = nullptr;
    PeaksJob* job = nullptr;
    bool peaksReady = false;
    int32_t shownFrame = -1;
    TimedLog log{{}, false, 0, ""};
    Drag drag;
    SoundPanelEdits edits{};
    // A press the panel took for itself (a seek, a selection, a drag): its
    // release is the panel's too, never a tap's.
    bool pressTaken = false;
} panel;

DWORD WINAPI ReadPeaks(LPVOID parameter) {
    PeaksJob* job = static_cast<PeaksJob*>(parameter);
    ReadSoundPeaksOfFile(job->path, kPeaksPerFrame, &job->peaks, &job->stop);
    if (!job->stop.load()) PostMessageA(panel.window, kPeaksRead, 0, 0);
    return 0;
}

// The pane's position, as the clicks read it.
int32_t PanePosition() { return static_cast<int32_t>(SendMessageA(view.videoPane, MCIWNDM_GETPOSITIONA, 0, 0)); }

void Line(HDC dc, LONG x0, LONG y0, LONG x1, LONG y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Text(HDC dc, LONG x, LONG y, const std::string& text, COLORREF colour) {
    SetTextColor(dc, colour);
    std::wstring wide = Widen(text.c_str(), text.size());
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

// The pens, made once: the panel redraws on every frame while playing.
HPEN Pen(COLORREF colour) {
    static HPEN wave = CreatePen(PS_SOLID, 1, kWave), tick = CreatePen(PS_SOLID, 1, kTick),
                playhead = CreatePen(PS_SOLID, 1, kPlayhead), held = CreatePen(PS_SOLID, 1, kHeld);
    return colour == kWave ? wave : colour == kTick ? tick : colour == kHeld ? held : playhead;
}

// One column's line a pixel pair; all of them drawn in one call.
void DrawWave(HDC dc, const SoundView& v, LONG height) {
    const std::vector<SoundPeak>& peaks = panel.job->peaks.peaks;
    LONG middle = height / 2, half = height / 2 - 2;
    static std::vector<POINT> points;
    static std::vector<DWORD> counts;
    points.clear();
    counts.clear();
    for (LONG x = 0; x < v.width; ++x) {
        int64_t first = 0, end = 0;
        ColumnSlices(v, x, &first, &end);
        if (first < 0) first = 0;
        if (end > static_cast<int64_t>(peaks.size())) end = static_cast<int64_t>(peaks.size());
        if (first >= end) continue;
        int low = peaks[first].low, high = peaks[first].high;
        for (int64_t s = first + 1; s < end; ++s) {
            if (peaks[s].low < low) low = peaks[s].low;
            if (peaks[s].high > high) high = peaks[s].high;
        }
        points.push_back({x, middle - high * half / 32768});
        points.push_back({x, middle - low * half / 32768 + 1});
        counts.push_back(2);
    }
    HGDIOBJ old = SelectObject(dc, Pen(kWave));
    if (!counts.empty()) PolyPolyline(dc, points.data(), counts.data(), static_cast<DWORD>(counts.size()));
    SelectObject(dc, old);
}

// Each whole second: a tick and its time, m:ss.
void DrawTicks(HDC dc, const SoundView& v, LONG top) {
    HGDIOBJ old = SelectObject(dc, Pen(kTick));
    for (int64_t f = FrameAtX(v, 0); f <= FrameAtX(v, v.width); ++f) {
        if (f < 0) continue;
        // The first frame to start in a new second.
        int64_t second = f * static_cast<int64_t>(v.scale) / v.rate;
        if (f > 0 && (f - 1) * static_cast<int64_t>(v.scale) / v.rate == second) continue;
        LONG x = FrameX(v, f);
        Line(dc, x, top, x, top + 4);
        char label[16];
        std::snprintf(label, sizeof label, "%d:%02d", static_cast<int>(second / 60), static_cast<int>(second % 60));
        Text(dc, x + 2, top, label, kTick);
    }
    SelectObject(dc, old);
}

void DrawSpan(HDC dc, LONG x0, LONG x1, LONG top, COLORREF colour, const std::string& text) {
    RECT r = {x0, top, x1 > x0 ? x1 : x0 + 1, top + kSpanBand - 2};
    Fill(dc, r, colour);
    std::wstring wide = Widen(text.c_str(), text.size());
    SetTextColor(dc, RGB(255, 255, 255));
    ExtTextOutW(dc, x0 + 2, top + 1, ETO_CLIPPED, &r, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

// The span of record i as drawn: a dragged end where it would land.
PanelSpan SpanOf(size_t i) {
    PanelSpan span = {panel.log.done[i].press, panel.log.done[i].release};
    if (panel.drag.on && panel.drag.index == i)
        (panel.drag.edge == ClickEdge::kPress ? span.press : span.release) = panel.drag.to;
    return span;
}

std::vector<PanelSpan> Spans() {
    std::vector<PanelSpan> spans;
    for (size_t i = 0; i < panel.log.done.size(); ++i) spans.push_back(SpanOf(i));
    return spans;
}

void DrawSpans(HDC dc, const SoundView& v, LONG top, int32_t current) {
    size_t selected = panel.edits.inReview() ? panel.edits.selection() : panel.log.done.size();
    for (size_t i = 0; i < panel.log.done.size(); ++i) {
        PanelSpan span = SpanOf(i);
        LONG x0 = FrameX(v, span.press), x1 = FrameX(v, span.release);
        if (x1 < 0 || x0 > v.width) continue;
        DrawSpan(dc, x0, x1, top, i == selected ? kHeld : kSpan, panel.log.done[i].text);
        if (i == selected) {
            // The ends a drag takes, across the sound they sit on.
            HGDIOBJ old = SelectObject(dc, Pen(kHeld));
            Line(dc, x0, 0, x0, top);
            Line(dc, x1, 0, x1, top);
            SelectObject(dc, old);
        }
    }
    if (panel.log.held) {
        DrawSpan(dc, FrameX(v, panel.log.heldPress), FrameX(v, current), top, kHeld, panel.log.next);
    } else if (!panel.log.next.empty() && (!panel.edits.inReview() || Retaking())) {
        // The next syllable to tap, right of the playhead, and of the last
        // span when the video was taken back before it.
        LONG x = v.playheadX;
        if (!panel.log.done.empty()) {
            LONG last = FrameX(v, panel.log.done.back().release);
            if (last > x) x = last;
        }
        Text(dc, x + 4, top + 1, "\xBB " + panel.log.next, kNext);
    }
}

LONG WaveHeight(LONG panelHeight) { return panelHeight - kTickBand - kSpanBand; }

// The picture's frames and columns now: around the video's frame, or the
// frame a drag holds still.  False while the sound has no picture.
bool CurrentView(SoundView* v) {
    const SoundPeaks* peaks = panel.peaksReady ? &panel.job->peaks : nullptr;
    if (peaks == nullptr || peaks->status != SoundStatus::kRead) return false;
    RECT client;
    GetClientRect(panel.window, &client);
    int32_t current = panel.drag.on ? panel.drag.viewFrame : PanePosition();
    *v = MakeSoundView(peaks->videoRate, peaks->videoScale, kPeaksPerFrame, client.right, current);
    return true;
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // Drawn off screen and put up at once, so that scrolling does not flicker.
    // Kept from paint to paint while the panel keeps its size.
    static HBITMAP bitmap = nullptr;
    static LONG bitmapWidth = 0, bitmapHeight = 0;
    if (bitmap == nullptr || bitmapWidth != client.right || bitmapHeight != client.bottom) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        bitmapWidth = client.right;
        bitmapHeight = client.bottom;
    }
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    Fill(dc, client, kBackground);
    LONG waveHeight = WaveHeight(client.bottom);
    int32_t current = PanePosition();
    panel.shownFrame = current;
    const SoundPeaks* peaks = panel.peaksReady ? &panel.job->peaks : nullptr;
    SoundView v;
    if (CurrentView(&v)) {
        current = v.current;
        DrawWave(dc, v, waveHeight);
        DrawSpans(dc, v, waveHeight, current);
        DrawTicks(dc, v, waveHeight + kSpanBand);
        HGDIOBJ old = SelectObject(dc, Pen(kPlayhead));
        Line(dc, v.playheadX, 0, v.playheadX, client.bottom);
        SelectObject(dc, old);
    } else {
        // One line, no message box: the rest of the window works as ever.
        Text(dc, 6, 6, peaks == nullptr ? kTextSoundReading : kTextNoSoundPicture, kTick);
    }
    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    EndPaint(window, &ps);
}

void Follow(HWND window) {
    if (!panel.drag.on && PanePosition() != panel.shownFrame) InvalidateRect(window, nullptr, FALSE);
}

// A press on the panel in review, outside a retake: an end grabbed, a span
// selected, or the video sought to the frame under the pointer.  False when
// the press is a tap's (timing, a retake, no picture of the sound).
bool PressInReview(LONG x, LONG y) {
    SoundView v;
    if (!panel.edits.inReview() || Retaking() || !CurrentView(&v)) return false;
    std::vector<PanelSpan> spans = Spans();
    SpanEndHit hit = HitSpanEnd(v, spans.data(), spans.size(), x);
    const ClickRecords& records = ClickHistory().records;
    if (hit.end != SpanEnd::kNone && panel.edits.mayMoveEnds() && hit.index < records.size()) {
        Drag& d = panel.drag;
        d.on = true;
        d.index = hit.index;
        d.edge = hit.end == SpanEnd::kStart ? ClickEdge::kPress : ClickEdge::kRelease;
        d.from = d.edge == ClickEdge::kPress ? records[hit.index].press : records[hit.index].release;
        d.to = d.from;
        d.grabbed = FrameAtX(v, x);
        d.viewFrame = v.current;
        SetCapture(panel.window);
        InvalidateRect(panel.window, nullptr, FALSE);
        return true;
    }
    RECT client;
    GetClientRect(panel.window, &client);
    LONG bandTop = WaveHeight(client.bottom);
    size_t body = SpanAtX(v, spans.data(), spans.size(), x);
    if (y >= bandTop && y < bandTop + kSpanBand && body < spans.size()) {
        panel.edits.select(panel.mainWindow, body);
    } else {
        int64_t frame = FrameAtX(v, x);
        panel.edits.seek(panel.mainWindow, static_cast<int32_t>(frame < 0 ? 0 : frame > INT32_MAX ? INT32_MAX : frame));
    }
    RefreshSoundPanel();
    return true;
}

void DragTo(LONG x) {
    SoundView v;
    if (!CurrentView(&v)) return;
    Drag& d = panel.drag;
    int32_t to = DragTarget(ClickHistory().records, d.index, d.edge, d.from + FrameAtX(v, x) - d.grabbed);
    if (to == d.to) return;
    d.to = to;
    InvalidateRect(panel.window, nullptr, FALSE);
}

// The button let go: the move made as one edit, as the nudge keys make it.
void Drop() {
    Drag d = panel.drag;
    panel.drag.on = false;
    if (GetCapture() == panel.window) ReleaseCapture();
    if (d.to != d.from) panel.edits.moveEnd(panel.mainWindow, d.index, d.edge, d.to - d.from);
    RefreshSoundPanel();
}

// Over an end that a press would grab: the pointer says it moves sideways.
bool OverEnd(LONG x) {
    SoundView v;
    if (!panel.edits.inReview() || !panel.edits.mayMoveEnds() || !CurrentView(&v)) return false;
    std::vector<PanelSpan> spans = Spans();
    return HitSpanEnd(v, spans.data(), spans.size(), x).end != SpanEnd::kNone;
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // Paint covers it all
    case WM_TIMER:
        if (wParam == kFollowTimer) Follow(window);
        return 0;
    case kPeaksRead:
        panel.peaksReady = true;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    // Otherwise a tap on the panel is a tap on the window, as on the strip.
    case WM_LBUTTONDOWN:
        panel.pressTaken = PressInReview(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (!panel.pressTaken) SendMessageA(panel.mainWindow, message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (panel.drag.on) {
            DragTo(GET_X_LPARAM(lParam));
            Drop();
        } else if (!panel.pressTaken) {
            SendMessageA(panel.mainWindow, message, wParam, lParam);
        }
        panel.pressTaken = false;
        return 0;
    case WM_MOUSEMOVE:
        if (panel.drag.on) DragTo(GET_X_LPARAM(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away (another window, a menu): the drag is given up, unmade.
        if (panel.drag.on && reinterpret_cast<HWND>(lParam) != window) {
            panel.drag.on = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_SETCURSOR: {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(window, &at);
        if (LOWORD(lParam) == HTCLIENT && (panel.drag.on || OverEnd(at.x))) {
            SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void TickMenu() {
    HMENU menu = GetMenu(panel.mainWindow);
    if (menu != nullptr)
        CheckMenuItem(menu, IDM_SOUND_PANEL, MF_BYCOMMAND | (app.soundPanel ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

LONG SoundPanelRoom() { return app.soundPanel ? kSoundPanelHeight + kGap : 0; }

bool CreateSoundPanel(HWND mainWindow, HINSTANCE instance, const SoundPanelEdits& edits) {
    panel.edits = edits;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PanelProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kPanelClass;
    if (RegisterClassA(&windowClass) == 0) return false;
    panel.mainWindow = mainWindow;
    panel.window = CreateWindowExA(0, kPanelClass, "", WS_CHILD, 0, 0, 1, 1, mainWindow, nullptr, instance, nullptr);
    TickMenu();
    return panel.window != nullptr;
}

void StartSoundPeaks(const char* videoPath) {
    if (panel.window == nullptr || panel.job != nullptr) return;
    PeaksJob* job = new PeaksJob;
    std::snprintf(job->path, sizeof job->path, "%s", videoPath);
    job->peaks.status = SoundStatus::kStopped;
    panel.job = job;
    HANDLE thread = CreateThread(nullptr, 0, ReadPeaks, job, 0, nullptr);
    if (thread == nullptr) {
        // Read here, then: the window waits, but the panel has its picture.
        ReadPeaks(job);
        panel.peaksReady = true;
        return;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    CloseHandle(thread);
}

void PlaceSoundPanel(LONG top, LONG width) {
    if (panel.window == nullptr) return;
    if (!app.soundPanel) {
        KillTimer(panel.window, kFollowTimer);
        ShowWindow(panel.window, SW_HIDE);
        return;
    }
    SetWindowPos(panel.window, nullptr, 0, top + kGap, width, kSoundPanelHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(panel.window, SW_SHOWNA);
    SetTimer(panel.window, kFollowTimer, kFollowPeriodMs, nullptr);
    RefreshSoundPanel();
}

void RefreshSoundPanel() {
    if (panel.window == nullptr || !app.soundPanel) return;
    panel.log = ReadTimedSyllables(app.lyricsPath, app.clickLogPath);
    InvalidateRect(panel.window, nullptr, FALSE);
}

void ToggleSoundPanel() {
    app.soundPanel = !app.soundPanel;
    SaveSoundPanelChoice();
    TickMenu();
}

void StopSoundPeaks() {
    // The thread is left to end with the process; its job is not freed
    // under it.
    if (panel.job != nullptr) panel.job->stop.store(true);
}
