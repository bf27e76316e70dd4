// The file-name dialog: a new name for the subtitle file or the click log.
#include <cstring>

#include "core/app_state.h"
#include "core/click_log.h"
#include "core/messages.h"
#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "ui/wide_text.h"

namespace {

// One procedure for both targets: the target comes as the start-up
// parameter, with room for the name the user typed.
struct FileNameRequest {
    FileNameTarget target;
    char typed[kPathSize];
};

const char* TitleOf(FileNameTarget target) {
    return target == FileNameTarget::kClickLog ? kTitleClickLogName : kTitleSubtitleName;
}

// The typed name as a program name; false, after saying why, when it cannot
// be one: the dialog stays, with the text as typed, for the user to mend.
bool TakeTypedName(HWND dialog, FileNameRequest* request) {
    // Room beyond the field, so that a longer entry is seen, not cut.
    wchar_t typed[kPathSize * 4] = {};
    GetDlgItemTextW(dialog, IDC_FILE_NAME, typed, kPathSize * 4);
    NameCheck check = NameFromWide(typed, request->typed, sizeof request->typed);
    if (check == NameCheck::kExact) return true;
    ShowMessageBox(dialog, RefusalText(check), kCaptionError);
    return false;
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
        return TRUE;   // the focus goes to the first tab stop, OK
    }
    case WM_COMMAND: {
        auto* request = reinterpret_cast<FileNameRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (LOWORD(wParam)) {
        case IDOK:
            if (!TakeTypedName(dialog, request)) return TRUE;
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
    INT_PTR result = DialogBoxParamW(static_cast<HINSTANCE>(app.instance),
                                     MAKEINTRESOURCEW(IDD_FILE_NAME), owner, FileNameDialogProc,
                                     reinterpret_cast<LPARAM>(&request));
    if (result != IDOK) return result;   // Cancel changes no name and no stream
    if (target == FileNameTarget::kSubtitleFile) {
        // Opened only at the next generation.
        std::strcpy(app.subtitlePath, request.typed);
    } else {
        // Taken once the dialog is gone, so that a failure is told over the
        // main window.  The same name keeps the clicks recorded so far; a new
        // name that cannot be opened keeps the old name and the old log.
        RenameClickLog(owner, request.typed);
    }
    return result;
}
