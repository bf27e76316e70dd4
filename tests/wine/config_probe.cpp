// Runs the program's configuration steps with the real profile functions and
// prints what they gave: "PATHS <exit code>" then the three paths, one a line.
// With "save LYRICS CLICKLOG SUBTITLE" it stores those names instead.
#include <cstdio>
#include <cstring>

#include "session/app_state.h"
#include "session/config.h"

int main(int argc, char** argv) {
    int code = LoadConfiguration();
    if (code == 0 && argc == 5 && std::strcmp(argv[1], "save") == 0) {
        std::snprintf(app.lyricsPath, kPathSize, "%s", argv[2]);
        std::snprintf(app.clickLogPath, kPathSize, "%s", argv[3]);
        std::snprintf(app.subtitlePath, kPathSize, "%s", argv[4]);
        SaveConfiguration();
    }
    std::printf("PATHS %d\n%s\n%s\n%s\n", code, app.lyricsPath, app.clickLogPath, app.subtitlePath);
    return code;
}
