// The generation guard, the close and restart.
#include "session/program_flow.h"

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_log.h"
#include "session/config.h"
#include "session/lyrics.h"

bool CommandRuns(bool isClose) { return !app.generating || isClose; }

bool GenerateGuarded(OwnerWindow owner, bool (*generate)(OwnerWindow)) {
    app.generating = true;
    generate(owner);
    app.generating = false;
    return app.shutDownPending;
}

bool ShutDownNow() {
    // Closing the log under a running generation would end it half-written.
    if (app.generating) {
        app.shutDownPending = true;
        return false;
    }
    app.shutDownPending = false;
    // Closing writes out whatever the log still holds before the names are
    // saved; the lyrics stream and the video go with the process.
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    SaveConfiguration();
    return true;
}

void RestartSong(OwnerWindow owner) {
    // The take so far is kept beside the new log, under its date.
    if (!StartNewClickLog()) ShowMessage(owner, kTextClickLogUnwritable, kCaptionErrorBang);
    RestartLyrics();
}
