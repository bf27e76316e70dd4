// The lyric strip under the video, and the presses and releases (of the left
// button, or of the space bar) that record each syllable's frames.
#include "ui/lyric_strip.h"

#include <vector>

#include "session/strip_clicks.h"
#include "view/strip_pieces.h"
#include "ui/input_state.h"
#include "ui/video_pane.h"
#include "ui/view_state.h"
#include "win32/wide_text.h"

namespace {

constexpr COLORREF kHeldColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// The strip as the press and release sequence sees it.
class WindowStrip : public StripShow {
public:
    explicit WindowStrip(HWND window) : window_(window) {}
    void ShowStrip() override { RedrawStrip(window_); }
    int32_t Frame() override { return CurrentFrame(); }
    OwnerWindow Owner() override { return window_; }

private:
    HWND window_;
};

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

// Whether the other input than this one is down, as the system sees it now.
bool OtherDown(PressInput input) { return input == PressInput::kKey ? MouseButtonDown() : SpaceBarDown(); }

}  // namespace

void PaintStrip(HWND window, HDC dc) {
    // The whole line is wiped first: a shorter segment leaves nothing of the
    // one before it.
    RECT client = {};
    GetClientRect(window, &client);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    RECT line = {0, view.stripY, client.right, view.stripY + metrics.tmHeight};
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOW));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    bool held = app.heldBy != PressInput::kNone || view.reviewHeld;
    // The pieces one after the other, the marks left out; cp1252 whatever
    // the system's code page: "Frère" under any.
    const std::vector<StripPiece> pieces = CutSegment(app.segment, app.cursor);
    std::vector<std::wstring> texts;
    std::vector<int32_t> widths;
    for (const StripPiece& piece : pieces) {
        texts.push_back(Widen(app.segment + piece.start, piece.end - piece.start));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, texts.back().c_str(), static_cast<int>(texts.back().size()), &size);
        widths.push_back(size.cx);
    }
    // A segment wider than the window turns so that the syllable to time
    // (the held one in red) is always on it.
    int x = -StripScroll(widths, PieceInView(pieces), client.right);
    // While nothing is held, the syllable to tap next is underlined.
    HFONT plain = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    for (size_t i = 0; i < pieces.size(); ++i) {
        SetTextColor(dc, held && pieces[i].held ? kHeldColour : kTextColour);
        SelectObject(dc, !held && pieces[i].held ? UnderlinedFont(dc) : plain);
        TextOutW(dc, x, view.stripY, texts[i].c_str(), static_cast<int>(texts[i].size()));
        x += widths[i];
    }
    SelectObject(dc, plain);
}

void RedrawStrip(HWND window) {
    HDC dc = GetDC(window);
    PaintStrip(window, dc);
    ReleaseDC(window, dc);
}

void PressSyllable(HWND window, PressInput input) {
    WindowStrip strip(window);
    TimePress(input, OtherDown(input), strip);
}

void ReleaseSyllable(HWND window, PressInput input) {
    WindowStrip strip(window);
    TimeRelease(input, OtherDown(input), strip);
}

void TakeBackClick(HWND window) {
    WindowStrip strip(window);
    TakeBackShown(MouseButtonDown(), SpaceBarDown(), strip);
}
