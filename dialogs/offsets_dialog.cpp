// The offsets dialog: the user's press and release offsets in milliseconds.

#include <cstdio>

#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/calibration.h"
#include "win32/program_instance.h"
#include "win32/wide_text.h"

namespace {

constexpr int kFieldSize = 32;  // room for any typed number and more, seen whole

void ShowOffset(HWND dialog, int id, int32_t ms) {
    char text[kFieldSize];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(ms));
    SetDlgItemTextA(dialog, id, text);
}

// OK takes both fields or neither: a value that is not a whole number of
// milliseconds is told, and the dialog stays for the user to mend it.
bool TakeOffsets(HWND dialog) {
    char press[kFieldSize], release[kFieldSize];
    GetDlgItemTextA(dialog, IDC_PRESS_OFFSET, press, kFieldSize);
    GetDlgItemTextA(dialog, IDC_RELEASE_OFFSET, release, kFieldSize);
    if (KeepTypedOffsets(press, release)) return true;
    ShowMessageBox(dialog, kTextOffsetRefused, kCaptionError);
    return false;
}

INT_PTR CALLBACK OffsetsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ShowOffset(dialog, IDC_PRESS_OFFSET, app.pressOffsetMs);
        ShowOffset(dialog, IDC_RELEASE_OFFSET, app.releaseOffsetMs);
        return TRUE;  // the focus goes to the first tab stop, the press offset
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (TakeOffsets(dialog)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return TRUE;  // the edit fields' notifications
        }
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR OffsetsDialog(HWND owner) {
    return DialogBoxParamA(programInstance, MAKEINTRESOURCEA(IDD_OFFSETS), owner, OffsetsDialogProc, 0);
}
