// The lyric strip under the video, and the presses and releases (of the left
// button, or of the space bar) that record each syllable's frames.
#include "ui/lyric_strip.h"

#include <vector>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"
#include "view/strip_pieces.h"
#include "ui/input_state.h"
#include "ui/video_pane.h"
#include "ui/view_state.h"
#include "win32/wide_text.h"

namespace {

constexpr COLORREF kHeldColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// Wipes what the previous segment left, over the width of this many spaces.
constexpr int kClearingSpaces = 100;
constexpr char kClearing[] =
    "                                                  "
    "                                                  ";
static_assert(sizeof kClearing == kClearingSpaces + 1, "the clearing is one space per width unit");

enum class Colouring { kDefault, kHeldInRed, kNextUnderlined };

// The strip's font with an underline, for the syllable to tap next.
HFONT UnderlinedFont(HDC dc) {
    static HFONT font = nullptr;
    if (font == nullptr) {
        LOGFONTW look = {};
        GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof look, &look);
        look.lfUnderline = TRUE;
        font = CreateFontIndirectW(&look);
    }
    return font;
}

// Draws the segment's pieces one after the other, the marks left out.  With
// kHeldInRed the held piece is red, the others black; with kNextUnderlined
// that piece is underlined instead.
void DrawPieces(HDC dc, Colouring colouring) {
    const std::vector<StripPiece> pieces = CutSegment(app.segment, app.cursor);
    HFONT plain = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    HFONT underlined = colouring == Colouring::kNextUnderlined ? UnderlinedFont(dc) : nullptr;
    int x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const StripPiece& piece = pieces[i];
        if (colouring == Colouring::kHeldInRed) SetTextColor(dc, piece.held ? kHeldColour : kTextColour);
        if (underlined != nullptr) SelectObject(dc, piece.held ? underlined : plain);
        int count = static_cast<int>(piece.end - piece.start);
        // cp1252 whatever the system's code page: "Frère" under any.
        std::wstring text = Widen(app.segment + piece.start, piece.end - piece.start);
        TextOutW(dc, x, view.stripY, text.c_str(), count);
        if (i + 1 == pieces.size()) break;
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, text.c_str(), count, &size);
        x += size.cx;
    }
    SelectObject(dc, plain);
}

// The drawing of DrawSegment on a device context the caller holds.
void DrawSegmentOn(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    if (app.cursor == 0) TextOutW(dc, 0, view.stripY, Widen(kClearing).c_str(), kClearingSpaces);
    DrawPieces(dc, Colouring::kNextUnderlined);
}

}  // namespace

void DrawSegment(HWND window) {
    HDC dc = GetDC(window);
    DrawSegmentOn(dc);
    ReleaseDC(window, dc);
}

void PressSyllable(HWND window) {
    HDC dc = GetDC(window);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    DrawPieces(dc, Colouring::kHeldInRed);
    ReleaseDC(window, dc);
    // The red goes up first; the frame is read once the user can see it.
    if (RecordPress(CurrentFrame())) return;
    // The disk refused the press: there is no click, so its release will not
    // count and the syllable goes back to black, still the next one.
    DropPress();
    DrawSegment(window);
    ReportRefusedRecord(window);
}

void ReleaseSyllable(HWND window) {
    // Read before any drawing: the syllable ends when the button comes up.
    bool recorded = RecordRelease(CurrentFrame());
    HDC dc = GetDC(window);
    DrawSegmentOn(dc);
    // A click the disk refused is not in the log, so the cursor stays on its
    // syllable: the next click times it again and the log stays in step.
    if (recorded) AdvanceCursor();
    DrawSegment(window);
    ReleaseDC(window, dc);
    if (!recorded) ReportRefusedRecord(window);
}

void RedrawStrip(HWND window) { PaintStrip(window, false); }

void PaintStrip(HWND window, bool heldInRed) {
    HDC dc = GetDC(window);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    TextOutW(dc, 0, view.stripY, Widen(kClearing).c_str(), kClearingSpaces);
    DrawPieces(dc, heldInRed ? Colouring::kHeldInRed : Colouring::kNextUnderlined);
    ReleaseDC(window, dc);
}

