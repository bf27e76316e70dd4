// The open-file choosers that cannot be left without a choice: the front
// end's AskLyricsFile and AskGenerateSource.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>

#include "session/app_state.h"
#include "seam/front_end.h"
#include "seam/messages.h"
#include "dialogs/dialogs.h"
#include "win32/wide_text.h"

namespace {

// Each chooser keeps its own buffer for the whole run, so a later showing
// offers the path picked in that same chooser the time before.
wchar_t lyricsChooserBuffer[kPathSize];
wchar_t generateChooserBuffer[kPathSize];

// Shows the chooser until a file is picked; false only when it cannot be shown.
bool ChooseUntilPicked(HWND owner, const char* filter, wchar_t* buffer, char* path, size_t size) {
    for (;;) {
        switch (ShowOpenFileDialog(owner, filter, buffer, path, size)) {
        case Pick::kPicked:
            return true;
        case Pick::kCancelled:
        case Pick::kRefused:  // said so; the user picks again
            continue;
        case Pick::kBroken:
            return false;
        }
    }
}

// Wine's chooser faults when OK comes with a typed path longer than its
// 260-character buffers (the wide one as the 8-bit one): the typed text is
// checked first, and a path too long for the program's 255 bytes is told
// there and then, the chooser left open for the user to mend it.
WNDPROC chooserProc = nullptr;

LRESULT CALLBACK CheckedChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        HWND typed = GetDlgItem(dialog, cmb13);
        if (typed == nullptr) typed = GetDlgItem(dialog, edt1);
        if (typed != nullptr &&
            SendMessageW(typed, WM_GETTEXTLENGTH, 0, 0) >= static_cast<LRESULT>(kPathSize)) {
            ShowMessageBox(dialog, kTextPathTooLong, kCaptionError);
            return 0;
        }
    }
    return CallWindowProcW(chooserProc, dialog, message, wParam, lParam);
}

// The hook's own dialog is an empty child of the chooser; it only puts the
// check in front of the chooser's procedure.
UINT_PTR CALLBACK ChooserHook(HWND hook, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        chooserProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(GetParent(hook), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckedChooserProc)));
    }
    return 0;
}

}  // namespace

Pick ShowOpenFileDialog(HWND owner, const char* filter, wchar_t* buffer, char* path, size_t size) {
    // The filter's pairs end in a NUL each and the list in a second one.
    size_t filterLength = 0;
    while (filter[filterLength] != '\0' || filter[filterLength + 1] != '\0') ++filterLength;
    std::wstring wideFilter = Widen(filter, filterLength + 2);

    // The request is cleared and filled anew for every showing.
    OPENFILENAMEW request;
    std::memset(&request, 0, sizeof request);
    // The structure's size on this platform (76 bytes only on 32-bit Windows).
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = wideFilter.c_str();
    request.nFilterIndex = 0;
    request.lpstrFile = buffer;
    request.nMaxFile = kPathSize;
    // The current folder stays where the program was started, so that
    // relative names in Zarbel.ini keep their meaning after a pick.
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLEHOOK;
    request.lpfnHook = ChooserHook;
    if (!GetOpenFileNameW(&request)) {
        // A cancel leaves no extended error; a dialog that could not be
        // shown does, and so does a path too long for the buffer.
        DWORD error = CommDlgExtendedError();
        if (error == 0) return Pick::kCancelled;
        if (error != FNERR_BUFFERTOOSMALL) return Pick::kBroken;
        buffer[0] = L'\0';
        ShowMessageBox(owner, kTextPathTooLong, kCaptionError);
        return Pick::kRefused;
    }
    NameCheck check = NameFromWide(buffer, path, size);
    if (check == NameCheck::kExact) return Pick::kPicked;
    ShowMessageBox(owner, RefusalText(check), kCaptionError);
    return Pick::kRefused;
}

bool AskLyricsFile(OwnerWindow owner, char* path, size_t size) {
    return ChooseUntilPicked(static_cast<HWND>(owner), kFilterLyrics, lyricsChooserBuffer, path, size);
}

bool AskGenerateSource(OwnerWindow owner, char* path, size_t size) {
    return ChooseUntilPicked(static_cast<HWND>(owner), kFilterAnyFile, generateChooserBuffer, path, size);
}
