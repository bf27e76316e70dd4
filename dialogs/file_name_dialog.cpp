// The file-name dialog: a new name for the subtitle file or the click log.

#include "session/app_state.h"
#include "session/click_log.h"
#include "seam/messages.h"
#include "session/working_files.h"
#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "win32/program_instance.h"
#include "win32/wide_text.h"

namespace {

// One procedure for both targets: the target comes as the start-up
// parameter, with room for the name the user typed, beyond the field's 255
// bytes so that a longer entry is seen whole rather than cut.
struct FileNameRequest {
    FileNameTarget target;
    wchar_t typed[kPathSize * 4];
};

const char* TitleOf(FileNameTarget target) {
    return target == FileNameTarget::kClickLog ? kTitleClickLogName : kTitleSubtitleName;
}

const char* PathOf(FileNameTarget target) {
    return target == FileNameTarget::kClickLog ? app.clickLogPath : app.subtitlePath;
}

INT_PTR CALLBACK FileNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* request = reinterpret_cast<FileNameRequest*>(lParam);
        SetWindowTextW(dialog, Widen(TitleOf(request->target)).c_str());
        SetDlgItemTextW(dialog, IDC_FILE_NAME, Widen(PathOf(request->target)).c_str());
        return TRUE;  // the focus goes to the first tab stop, OK
    }
    case WM_COMMAND: {
        auto* request = reinterpret_cast<FileNameRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (LOWORD(wParam)) {
        case IDOK:
            GetDlgItemTextW(dialog, IDC_FILE_NAME, request->typed, kPathSize * 4);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return TRUE;  // the edit field's notifications
        }
    }
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR FileNameDialog(HWND owner, FileNameTarget target) {
    FileNameRequest request = {target, {}};
    INT_PTR result = DialogBoxParamW(programInstance, MAKEINTRESOURCEW(IDD_FILE_NAME),
                                     owner, FileNameDialogProc, reinterpret_cast<LPARAM>(&request));
    if (result != IDOK) return result;  // Cancel changes no name and no stream
    // A name that cannot be had exactly would be another file: refused, the
    // old name kept.
    char typed[kPathSize];
    NameCheck check = NameFromWide(request.typed, typed, sizeof typed);
    if (check != NameCheck::kExact) {
        ShowMessageBox(owner, RefusalText(check), kCaptionError);
        return result;
    }
    // Taken once the dialog is gone, so that a refusal is told over the main
    // window; a name that is already another working file keeps the old one.
    if (target == FileNameTarget::kSubtitleFile) {
        // Opened only at the next generation.
        RenameSubtitleFile(owner, typed);
    } else {
        // The same name keeps the clicks recorded so far; a new name that
        // cannot be opened keeps the old name and the old log.
        RenameClickLog(owner, typed);
    }
    return result;
}
