// zarbel-gen: the subtitle generator from the command line, the same code as
// the Windows program's "Génerer !" on the files it is given.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_front_end.h"
#include "core/app_state.h"
#include "core/file_system.h"
#include "core/front_end.h"
#include "core/lyrics.h"
#include "core/working_files.h"
#include "generator/generator.h"

namespace {

constexpr int kExitWritten = 0;     // OUTPUT written, warnings or not
constexpr int kExitUnwritable = 1;  // OUTPUT cannot be written
constexpr int kExitUsage = 2;       // wrong arguments, an input that cannot be read, one file twice

constexpr const char* kUsage = "usage: zarbel-gen LYRICS CLICKLOG OUTPUT";

void PrintHelp() {
    std::string help = std::string(kUsage) + "\n" +
        "Writes the karaoke subtitle file OUTPUT from the lyrics file LYRICS and the\n"
        "click log CLICKLOG, byte for byte as Zarbel's \"Génerer !\" does.\n"
        "Each message of the generator is one line \"caption: text\" on standard error.\n"
        "Exit status: 0 when OUTPUT was written (warnings or not), 1 when OUTPUT\n"
        "cannot be written (the previous OUTPUT is then kept), 2 for a usage error,\n"
        "an input that cannot be read or is not a regular file, or two arguments\n"
        "that name one file.\n";
    // The texts are cp1252 bytes once compiled, like the program's.
    std::fputs(Cp1252ToUtf8(help.c_str()).c_str(), stdout);
}

// Each input is read twice from its start: a pipe, a terminal or a device
// would give its bytes once, or wait for ever.  False after a message.
bool IsReadableTwice(const char* what, const char* path) {
    if (KindOfFile(path) != FileKind::kOther) return true;   // a missing file is told at its open
    PrintFileError((std::string("zarbel-gen: the ") + what +
                    " is not a regular file (it is read twice):").c_str(), path);
    return false;
}

struct Argument {
    const char* name;
    const char* path;
};

// The three files must be three: an output on an input would empty it.
// False after a message that names both arguments.
bool AreThreeFiles(const Argument (&arguments)[3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (!SameFile(arguments[i].path, arguments[j].path)) continue;
            std::string text = std::string("zarbel-gen: ") + arguments[j].name + " '" +
                               arguments[j].path + "' is the same file as " + arguments[i].name +
                               " '" + arguments[i].path + "'";
            std::fprintf(stderr, "%s\n", text.c_str());
            return false;
        }
    }
    return true;
}

// Opens an input for reading into its AppState field; false after a message
// that names the file.
bool OpenInput(const char* what, const char* path, TextStream** stream, bool lyrics) {
    // The lyrics may be UTF-8 or UTF-16, as "Génerer !" reads them.
    *stream = lyrics ? OpenLyricsFile(path) : OpenTextStream(path, "r");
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
    const Argument arguments[3] = {{"LYRICS", argv[1]}, {"CLICKLOG", argv[2]}, {"OUTPUT", output}};
    if (!IsReadableTwice("lyrics file", argv[1]) || !IsReadableTwice("click log", argv[2]) ||
        !AreThreeFiles(arguments)) {
        return kExitUsage;
    }

    int code = kExitUsage;
    if (OpenInput("lyrics file", argv[1], &app.lyrics, true) &&
        OpenInput("click log", argv[2], &app.clickLog, false)) {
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
