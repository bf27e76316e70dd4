// Folder session/: the portable program: state, configuration, start-up, lyrics
// reader, click log, presses, take-back, choosers' rules, working files, generator.
// The one record of program state, and the way out of the process.
#include "session/app_state.h"

#include <cstring>

#include "seam/front_end.h"

namespace {

AppState StartState() {
    AppState state;
    std::memset(&state, 0, sizeof state);
    state.exportSettings = DefaultExportSettings();
    return state;
}

}  // namespace

AppState app = StartState();

void ResetAppState() {
    CloseTextStream(app.lyrics);
    CloseTextStream(app.clickLog);
    app = StartState();
}

[[noreturn]] void EndProgram(int code) {
    // What a normal process exit does for C streams: pending output reaches
    // the disk, the click log's included.
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    CloseTextStream(app.lyrics);
    app.lyrics = nullptr;
    ExitProgram(code);
}
