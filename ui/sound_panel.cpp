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
#include "media/sound_spectrum.h"
#include "resources/resource.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/config.h"
#include "session/log_edits.h"
#include "session/timed_syllables.h"
#include "ui/video_control.h"
#include "ui/view_state.h"
#include "view/smooth_position.h"
#include "view/sound_geometry.h"
#include "win32/wide_text.h"

namespace {

constexpr char kPanelClass[] = "ZarbelSon";
constexpr UINT kPeaksRead = WM_APP + 1;
constexpr UINT kSpectrumRead = WM_APP + 2;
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

struct SpectrumJob {
    char path[kPathSize];
    SoundSpectrum spectrum;
    std::atomic<bool> stop{false};
};

// An end of a span being dragged in review.  The picture holds still under
// the pointer meanwhile; the edit is made once, when the button is let go.
struct Drag {
    bool on = false;
    size_t index = 0;
    ClickEdge edge = ClickEdge::kPress;
    int32_t from = 0;       // the end's frame when grabbed
    int32_t to = 0;         // where it would land now
    int32_t viewFrame = 0;  // the frame the picture is drawn around
    LONG downX = 0;         // where the button went down
    bool moved = false;     // the pointer has gone the system's drag distance
    // One span's end on the frame where the next starts: which of the two
    // moves is told by the way the pointer goes (left, the end; right, the
    // start), as only that one can.
    bool touching = false;
};

struct Panel {
    HWND window = nullptr;
    HWND mainWindow = nullptr;
    PeaksJob* job = nullptr;
    bool peaksReady = false;
    SpectrumJob* spectrumJob = nullptr;
    bool spectrumReady = false;
    char videoPath[kPathSize] = "";
    int32_t shownFrame = -1;
    TimedLog log{{}, false, 0, ""};
    Drag drag;
    SoundPanelEdits edits{};
    // While playing, the picture is drawn between frames by the time since
    // the frame came: shift is how many columns left of the frame's it was
    // last drawn, so that a click on it reads the frames where they showed.
    SmoothPosition smooth;
    LONG shift = 0;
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

DWORD WINAPI ReadSpectrum(LPVOID parameter) {
    SpectrumJob* job = static_cast<SpectrumJob*>(parameter);
    ReadSoundSpectrumOfFile(job->path, &job->spectrum, &job->stop);
    if (!job->stop.load()) PostMessageA(panel.window, kSpectrumRead, 0, 0);
    return 0;
}

// A reading on a thread of its own, below the window's priority; read here
// when no thread can be had (the window waits, but the panel has it).
template <class Job>
void StartReading(Job* job, LPTHREAD_START_ROUTINE read, bool* ready) {
    HANDLE thread = CreateThread(nullptr, 0, read, job, 0, nullptr);
    if (thread == nullptr) {
        read(job);
        *ready = true;
        return;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    CloseHandle(thread);
}

void StartSpectrum() {
    if (panel.window == nullptr || panel.spectrumJob != nullptr || panel.videoPath[0] == '\0') return;
    SpectrumJob* job = new SpectrumJob;
    std::snprintf(job->path, sizeof job->path, "%s", panel.videoPath);
    job->spectrum.status = SoundStatus::kStopped;
    panel.spectrumJob = job;
    StartReading(job, ReadSpectrum, &panel.spectrumReady);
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

// The spectrum's colours by level, from the background's through blue,
// purple and red to a pale yellow, made once.
const uint32_t* SpectrumColours() {
    static uint32_t colours[256];
    static bool made = false;
    if (!made) {
        const struct {
            int level, r, g, b;
        } stops[] = {{0, 16, 16, 24}, {70, 20, 30, 130}, {130, 140, 30, 150},
                     {180, 230, 60, 40}, {220, 250, 190, 30}, {255, 255, 255, 220}};
        for (int level = 0; level < 256; ++level) {
            size_t i = 0;
            while (stops[i + 1].level < level) ++i;
            const auto &a = stops[i], &b = stops[i + 1];
            int span = b.level - a.level, t = level - a.level;
            int r = a.r + (b.r - a.r) * t / span, g = a.g + (b.g - a.g) * t / span,
                bl = a.b + (b.b - a.b) * t / span;
            colours[level] = static_cast<uint32_t>(r << 16 | g << 8 | bl);  // a DIB's 0xRRGGBB
        }
        made = true;
    }
    return colours;
}

// One spectrum column a pixel column, the bands from the bottom up.
void DrawSpectrum(HDC dc, const SoundView& v, LONG height) {
    const SoundSpectrum& spectrum = panel.spectrumJob->spectrum;
    const uint32_t* colours = SpectrumColours();
    static std::vector<uint32_t> pixels;
    pixels.assign(static_cast<size_t>(v.width) * height, colours[0]);
    std::vector<uint32_t> bandOfRow(height);
    for (LONG y = 0; y < height; ++y) bandOfRow[y] = static_cast<uint32_t>((height - 1 - y) * kSpectrumBands / height);
    for (LONG x = 0; x < v.width; ++x) {
        int64_t c = SpectrumColumnAtX(v, x);
        if (c < 0 || c >= static_cast<int64_t>(spectrum.columns)) continue;
        const uint8_t* levels = spectrum.levels.data() + static_cast<size_t>(c) * kSpectrumBands;
        for (LONG y = 0; y < height; ++y) pixels[static_cast<size_t>(y) * v.width + x] = colours[levels[bandOfRow[y]]];
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = v.width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, v.width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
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

bool HasSoundPicture() { return panel.peaksReady && panel.job->peaks.status == SoundStatus::kRead; }

// Why there is no picture of the sound, over as many lines as the panel's
// width needs.
void DrawNote(HDC dc, LONG width, LONG height) {
    const SoundPeaks* peaks = panel.peaksReady ? &panel.job->peaks : nullptr;
    const char* text = peaks == nullptr                          ? kTextSoundReading
                       : peaks->status == SoundStatus::kNoSound ? kTextNoSoundTrack
                                                                  : kTextNoSoundPicture;
    SetTextColor(dc, kTick);
    std::wstring wide = Widen(text);
    RECT r = {6, 4, width - 6, height};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
}

// The picture's frames and columns now: around the video's frame, or the
// frame a drag holds still.  False while the sound has no picture.
// Without a picture of the sound (another format, none, not read yet) the
// frames are placed by the video's own rate, so the spans still show.
bool CurrentView(SoundView* v) {
    uint32_t rate = app.video.rate, scale = app.video.scale;
    if (HasSoundPicture()) {
        rate = panel.job->peaks.videoRate;
        scale = panel.job->peaks.videoScale;
    }
    if (rate == 0 || scale == 0) return false;
    RECT client;
    GetClientRect(panel.window, &client);
    int32_t current = panel.drag.on ? panel.drag.viewFrame : PanePosition();
    *v = MakeSoundView(rate, scale, kPeaksPerFrame, client.right, current);
    if (!panel.drag.on && current == panel.shownFrame) v->playheadX -= panel.shift;
    return true;
}

int64_t NowUs() {
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency.QuadPart * 1000000 + now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

// The columns the picture moves left, now, past the current frame's place.
LONG ShiftNow(const SoundView& v) {
    bool playing = !panel.drag.on && VideoPlayState() == PlayState::kPlaying;
    int64_t at = panel.smooth.At(v.current, NowUs(), playing, v.rate, v.scale);
    int64_t fraction = at - static_cast<int64_t>(v.current) * kFrameFraction;
    return static_cast<LONG>(fraction * kSoundPixelsPerSecond * v.scale / (static_cast<int64_t>(v.rate) * kFrameFraction));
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
    SoundView v;
    panel.shownFrame = -1;  // the view from the frame alone
    bool placed = CurrentView(&v);
    if (placed) {
        current = v.current;
        panel.shift = ShiftNow(v);
        v.playheadX -= panel.shift;
    }
    if (placed && HasSoundPicture()) {
        bool spectrum = app.soundSpectrum && panel.spectrumReady &&
                        panel.spectrumJob->spectrum.status == SoundStatus::kRead;
        if (spectrum) {
            DrawSpectrum(dc, v, waveHeight);
        } else {
            // The waveform until the spectrum is there.
            DrawWave(dc, v, waveHeight);
            if (app.soundSpectrum) Text(dc, 6, 2, kTextSpectrumReading, kTick);
        }
    } else {
        // No message box: the rest of the window works as ever.
        DrawNote(dc, client.right, waveHeight);
    }
    if (placed) {
        DrawSpans(dc, v, waveHeight, current);
        DrawTicks(dc, v, waveHeight + kSpanBand);
        HGDIOBJ old = SelectObject(dc, Pen(kPlayhead));
        Line(dc, v.playheadX + panel.shift, 0, v.playheadX + panel.shift, client.bottom);
        SelectObject(dc, old);
    }
    panel.shownFrame = current;
    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    EndPaint(window, &ps);
}

// Each tick while playing (the picture moves between frames too), and
// otherwise when the frame changed.
void Follow(HWND window) {
    if (panel.drag.on) return;
    if (PanePosition() != panel.shownFrame || panel.shift != 0 || VideoPlayState() == PlayState::kPlaying)
        InvalidateRect(window, nullptr, FALSE);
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
        d.viewFrame = v.current;
        d.downX = x;
        d.moved = false;
        size_t earlier = d.edge == ClickEdge::kPress ? hit.index - 1 : hit.index;
        d.touching = (d.edge == ClickEdge::kPress ? hit.index > 0 : hit.index + 1 < records.size()) &&
                     records[earlier].release == records[earlier + 1].press;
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

// The end moved to the frame under the pointer, once the pointer has gone
// the system's drag distance (a click that slips a pixel moves nothing),
// and never further than the panel shows.
void DragTo(LONG x) {
    SoundView v;
    if (!CurrentView(&v)) return;
    Drag& d = panel.drag;
    const ClickRecords& records = ClickHistory().records;
    if (d.index >= records.size()) return;
    if (!d.moved) {
        LONG distance = x > d.downX ? x - d.downX : d.downX - x;
        if (distance < GetSystemMetrics(SM_CXDRAG)) return;
        d.moved = true;
        if (d.touching) {
            size_t earlier = d.edge == ClickEdge::kPress ? d.index - 1 : d.index;
            bool left = x < d.downX;
            d.index = left ? earlier : earlier + 1;
            d.edge = left ? ClickEdge::kRelease : ClickEdge::kPress;
        }
    }
    if (x < 0) x = 0;
    if (x >= v.width) x = v.width - 1;
    int32_t to = DragTarget(records, d.index, d.edge, FrameAtX(v, x));
    if (to == d.to) return;
    d.to = to;
    InvalidateRect(panel.window, nullptr, FALSE);
}

// The button let go: the move made as one edit, as the nudge keys make it.
// A press on an end that did not move selects its syllable, as a click on
// the span does.
void Drop() {
    Drag d = panel.drag;
    panel.drag.on = false;
    if (GetCapture() == panel.window) ReleaseCapture();
    const ClickRecords& records = ClickHistory().records;
    if (d.index >= records.size()) {  // undone under the drag
        RefreshSoundPanel();
        return;
    }
    int32_t from = d.edge == ClickEdge::kPress ? records[d.index].press : records[d.index].release;
    if (!d.moved) {
        panel.edits.select(panel.mainWindow, d.index);
    } else if (d.to != from) {
        panel.edits.moveEnd(panel.mainWindow, d.index, d.edge, d.to - from);
    }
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
    case kSpectrumRead:
        panel.spectrumReady = true;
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
    if (menu == nullptr) return;
    CheckMenuItem(menu, IDM_SOUND_PANEL, MF_BYCOMMAND | (app.soundPanel ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_SOUND_SPECTRUM, MF_BYCOMMAND | (app.soundSpectrum ? MF_CHECKED : MF_UNCHECKED));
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
    std::snprintf(panel.videoPath, sizeof panel.videoPath, "%s", videoPath);
    PeaksJob* job = new PeaksJob;
    std::snprintf(job->path, sizeof job->path, "%s", videoPath);
    job->peaks.status = SoundStatus::kStopped;
    panel.job = job;
    StartReading(job, ReadPeaks, &panel.peaksReady);
    // Choice: the spectrum is computed only for a user who shows it, as it
    // takes some seconds of a processor for a long song.
    if (app.soundSpectrum) StartSpectrum();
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

void FitSoundPanelWidth(LONG width) {
    if (panel.window == nullptr || !IsWindowVisible(panel.window)) return;
    RECT r;
    GetWindowRect(panel.window, &r);
    if (r.right - r.left == width) return;
    SetWindowPos(panel.window, nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(panel.window, nullptr, FALSE);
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

void ToggleSoundSpectrum() {
    app.soundSpectrum = !app.soundSpectrum;
    SaveSoundSpectrumChoice();
    TickMenu();
    if (app.soundSpectrum) StartSpectrum();
    if (panel.window != nullptr) InvalidateRect(panel.window, nullptr, FALSE);
}

void StopSoundPeaks() {
    // The threads are left to end with the process; their jobs are not freed
    // under them.
    if (panel.job != nullptr) panel.job->stop.store(true);
    if (panel.spectrumJob != nullptr) panel.spectrumJob->stop.store(true);
}
