// Folder dialogs/: the Win32 choosers and dialogs.
// The about box and the hidden screen that a double-click in it opens.
#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "win32/program_instance.h"

namespace {

// The square, in the about box's client pixels, that opens the hidden
// screen; fixed in pixels, so it does not follow the font or the screen.
constexpr unsigned kSquareFirst = 47;
constexpr unsigned kSquareLast = 76;

HINSTANCE Instance() { return programInstance; }

INT_PTR CALLBACK HiddenScreenProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // OK, Enter, Esc and the close box all end it the same way.
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        EndDialog(dialog, 1);
        return TRUE;
    case WM_LBUTTONDBLCLK: {
        // Read unsigned, as the low and high words are: a position left of
        // or above the client area never lands in the square.
        unsigned x = LOWORD(lParam);
        unsigned y = HIWORD(lParam);
        if (x >= kSquareFirst && x <= kSquareLast && y >= kSquareFirst && y <= kSquareLast) {
            DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_HIDDEN), dialog, HiddenScreenProc, 0);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

void ShowAboutBox(HWND owner) {
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutDialogProc, 0);
}
