// zarbel-gen: the subtitle generator from the command line, the same code as
// the Windows program's "Génerer !" on the files it is given.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_front_end.h"
#include "core/app_state.h"
#include "core/front_end.h"
#include "generator/generator.h"

namespace {

constexpr int kExitWritten = 0;     // OUTPUT written, warnings or not
constexpr int kExitUnwritable = 1;  // OUTPUT cannot be written
constexpr int kExitUsage = 2;       // wrong arguments, or an input that cannot be read

constexpr const char* kUsage = "usage: zarbel-gen LYRICS CLICKLOG OUTPUT";

void PrintHelp() {
    std::string help = std::string(kUsage) + "\n" +
        "Writes the karaoke subtitle file OUTPUT from the lyrics file LYRICS and the\n"
        "click log CLICKLOG, byte for byte as Zarbel's \"Génerer !\" does.\n"
        "Each message of the generator is one line \"caption: text\" on standard error.\n"
        "Exit status: 0 when OUTPUT was written (warnings or not), 1 when OUTPUT\n"
        "cannot be written, 2 for a usage error or an input that cannot be read.\n";
    // The texts are cp1252 bytes once compiled, like the program's.
    std::fputs(Cp1252ToUtf8(help.c_str()).c_str(), stdout);
}

// Opens an input for reading into its AppState field; false after a message
// that names the file.
bool OpenInput(const char* what, const char* path, TextStream** stream) {
    *stream = OpenTextStream(path, "r");
    if (*stream != nullptr) return true;
    PrintFileError((std::string("zarbel-gen: cannot read the ") + what).c_str(), path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp();
        return kExitWritten;
    }
    if (argc != 4) {
        PrintError(kUsage);
        PrintError("Try 'zarbel-gen --help' for more information.");
        return kExitUsage;
    }
    const char* output = argv[3];
    // The subtitle path is a 256-byte field, as in the Windows program.
    if (std::strlen(output) >= sizeof app.subtitlePath) {
        PrintFileError("zarbel-gen: the output path is longer than 255 bytes:", output);
        return kExitUsage;
    }
    std::memcpy(app.subtitlePath, output, std::strlen(output) + 1);

    int code = kExitUsage;
    if (OpenInput("lyrics file", argv[1], &app.lyrics) &&
        OpenInput("click log", argv[2], &app.clickLog)) {
        if (GenerateSubtitles(kNoOwner)) {
            code = kExitWritten;
        } else {
            PrintFileError("zarbel-gen: cannot write", output);
            code = kExitUnwritable;
        }
    }
    CloseTextStream(app.lyrics);
    app.lyrics = nullptr;
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    return code;
}
