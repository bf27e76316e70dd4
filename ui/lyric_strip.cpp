// The lyric strip under the video, and the presses and releases of the left
// button that record each syllable's frames.
#include "ui/lyric_strip.h"

#include <cstring>

#include "core/app_state.h"
#include "core/click_log.h"
#include "core/lyrics.h"
#include "ui/video_pane.h"
#include "ui/wide_text.h"

namespace {

constexpr COLORREF kHeldColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// Wipes what the previous segment left, over the width of 100 spaces.
constexpr char kClearing[] =
    "                                                  "
    "                                                  ";
static_assert(sizeof kClearing == 101, "the clearing is 100 spaces");

enum class Colouring { kDefault, kHeldInRed };

// Draws the segment's pieces one after the other, the marks left out.  With
// kHeldInRed the piece just after the cursor's mark is red, the others black.
void DrawPieces(HDC dc, Colouring colouring) {
    const char* segment = app.segment;
    size_t length = std::strlen(segment);
    int x = 0;
    size_t start = (length > 0 && segment[0] == '&') ? 1 : 0;
    for (;;) {
        size_t end = start;
        while (end < length && segment[end] != '&') ++end;
        if (colouring == Colouring::kHeldInRed)
            SetTextColor(dc, start == app.cursor + 1 ? kHeldColour : kTextColour);
        int count = static_cast<int>(end - start);
        // cp1252 whatever the system's code page: "Frère" under any.
        std::wstring piece = Widen(segment + start, end - start);
        TextOutW(dc, x, app.stripY, piece.c_str(), count);
        if (end >= length) break;
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, piece.c_str(), count, &size);
        x += size.cx;
        start = end + 1;
    }
}

// The drawing of DrawSegment on a device context the caller holds.
void DrawSegmentOn(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    if (app.cursor == 0) TextOutW(dc, 0, app.stripY, Widen(kClearing).c_str(), 100);
    DrawPieces(dc, Colouring::kDefault);
}

}  // namespace

void DrawSegment(HWND window) {
    HDC dc = GetDC(window);
    DrawSegmentOn(dc);
    ReleaseDC(window, dc);
}

void OnLeftButtonDown(HWND window) {
    // The generator is reading the log; a click now would be half in it.
    if (app.generating) return;
    HDC dc = GetDC(window);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    DrawPieces(dc, Colouring::kHeldInRed);
    ReleaseDC(window, dc);
    // The red goes up first; the frame is read once the user can see it.
    RecordPress(CurrentFrame());
}

void OnLeftButtonUp(HWND window) {
    if (app.generating) return;
    // Read before any drawing: the syllable ends when the button comes up.
    RecordRelease(CurrentFrame());
    HDC dc = GetDC(window);
    DrawSegmentOn(dc);
    AdvanceCursor();
    DrawSegment(window);
    ReleaseDC(window, dc);
}
