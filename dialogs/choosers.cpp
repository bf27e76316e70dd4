// The open-file choosers that cannot be left without a choice: the front
// end's AskLyricsFile and AskGenerateSource.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "core/front_end.h"
#include "dialogs/dialogs.h"

namespace {

constexpr DWORD kChooserBufferSize = 256;

// Each chooser keeps its own buffer for the whole run, so a later showing
// offers the path picked in that same chooser the time before.
char lyricsChooserBuffer[kChooserBufferSize];
char generateChooserBuffer[kChooserBufferSize];

constexpr char kLyricsFilter[] = "Fichier texte (*.txt)\0*.txt\0Tout fichier (*.*)\0*.*\0";
constexpr char kGenerateFilter[] = "Tout fichier (*.*)\0*.*\0";

enum class Pick { kPicked, kCancelled, kBroken };

// One showing of a reshown chooser, with what its end means.
Pick ShowChooser(HWND owner, const char* filter, char* buffer) {
    if (ShowOpenFileDialog(owner, filter, buffer, kChooserBufferSize)) return Pick::kPicked;
    // A cancel leaves no extended error; a dialog that could not be shown
    // (or a path too long for the buffer) does.
    DWORD error = CommDlgExtendedError();
    if (error == 0) return Pick::kCancelled;
    // A path that did not fit is the user's choice gone wrong, not a broken
    // chooser: show it again as for a cancel.
    if (error == FNERR_BUFFERTOOSMALL) return Pick::kCancelled;
    return Pick::kBroken;
}

// Shows the chooser until a file is picked; false only when it cannot be shown.
bool ChooseUntilPicked(HWND owner, const char* filter, char* buffer, char* path, size_t size) {
    for (;;) {
        switch (ShowChooser(owner, filter, buffer)) {
        case Pick::kPicked:
            std::strncpy(path, buffer, size - 1);
            path[size - 1] = '\0';
            return true;
        case Pick::kCancelled:
            continue;
        case Pick::kBroken:
            return false;
        }
    }
}

}  // namespace

bool ShowOpenFileDialog(HWND owner, const char* filter, char* buffer, DWORD size) {
    // The request is cleared and filled anew for every showing.
    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    // The structure's size on this platform (76 bytes only on 32-bit Windows).
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 0;
    request.lpstrFile = buffer;
    request.nMaxFile = size;
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return GetOpenFileNameA(&request) != 0;
}

bool AskLyricsFile(OwnerWindow owner, char* path, size_t size) {
    return ChooseUntilPicked(static_cast<HWND>(owner), kLyricsFilter, lyricsChooserBuffer, path, size);
}

bool AskGenerateSource(OwnerWindow owner, char* path, size_t size) {
    return ChooseUntilPicked(static_cast<HWND>(owner), kGenerateFilter, generateChooserBuffer, path, size);
}
