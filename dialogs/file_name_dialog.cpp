// The file-name dialog: a new name for the subtitle file or the click log.

#include "core/app_state.h"
#include "core/click_log.h"
#include "core/working_files.h"
#include "dialogs/dialogs.h"
#include "resources/resource.h"

namespace {

// One procedure for both targets: the target comes as the start-up
// parameter, with room for the name the user typed.
struct FileNameRequest {
    FileNameTarget target;
    char typed[kPathSize];
};

const char* TitleOf(FileNameTarget target) {
    return target == FileNameTarget::kClickLog ? "Nom du fichier intermediaire"
                                               : "Nom du fichier de sortie";
}

const char* PathOf(FileNameTarget target) {
    return target == FileNameTarget::kClickLog ? app.clickLogPath : app.subtitlePath;
}

INT_PTR CALLBACK FileNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* request = reinterpret_cast<FileNameRequest*>(lParam);
        SetWindowTextA(dialog, TitleOf(request->target));
        SetDlgItemTextA(dialog, IDC_FILE_NAME, PathOf(request->target));
        return TRUE;   // the focus goes to the first tab stop, OK
    }
    case WM_COMMAND: {
        auto* request = reinterpret_cast<FileNameRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
        switch (LOWORD(wParam)) {
        case IDOK:
            // 256 bytes: a longer entry is cut to its first 255 characters.
            GetDlgItemTextA(dialog, IDC_FILE_NAME, request->typed, sizeof request->typed);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return TRUE;   // the edit field's notifications
        }
    }
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR FileNameDialog(HWND owner, FileNameTarget target) {
    FileNameRequest request = {target, {}};
    INT_PTR result = DialogBoxParamA(static_cast<HINSTANCE>(app.instance),
                                     MAKEINTRESOURCEA(IDD_FILE_NAME), owner, FileNameDialogProc,
                                     reinterpret_cast<LPARAM>(&request));
    if (result != IDOK) return result;   // Cancel changes no name and no stream
    // Taken once the dialog is gone, so that a refusal is told over the main
    // window; a name that is already another working file keeps the old one.
    if (target == FileNameTarget::kSubtitleFile) {
        // Opened only at the next generation.
        RenameSubtitleFile(owner, request.typed);
    } else {
        // The same name keeps the clicks recorded so far; a new name that
        // cannot be opened keeps the old name and the old log.
        RenameClickLog(owner, request.typed);
    }
    return result;
}
