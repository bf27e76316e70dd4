// zarbel-gen: the subtitle generator from the command line, the same code as
// the Windows program's "Génerer !" on the files it is given.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_front_end.h"
#include "cli/console.h"
#include "session/app_state.h"
#include "media/avi_header.h"
#include "files/replacement_file.h"
#include "seam/file_system.h"
#include "seam/front_end.h"
#include "session/lyrics.h"
#include "session/working_files.h"
#include "timing/offsets.h"
#include "timing/time_base.h"
#include "session/generator.h"
#include "session/video_probe.h"

namespace {

constexpr int kExitWritten = 0;     // OUTPUT written, warnings or not
constexpr int kExitUnwritable = 1;  // OUTPUT cannot be written
constexpr int kExitUsage = 2;       // wrong arguments, an input that cannot be read, one file twice
constexpr int kRun = -1;            // ParseArguments: go on

constexpr const char* kUsage =
    "usage: zarbel-gen [--format frames|ass|srt|lrc|vtt|ultrastar] [--fps RATE | --video FILE]\n"
    "                  [--press-offset-ms MS] [--release-offset-ms MS]\n"
    "                  [--offset N] [--layout singer|single] [--SETTING VALUE ...]\n"
    "                  LYRICS CLICKLOG OUTPUT";

void PrintHelp() {
    std::string help = std::string(kUsage) + "\n" +
                       "Writes the karaoke subtitle file OUTPUT from the lyrics file LYRICS and the\n"
                       "click log CLICKLOG, byte for byte as Zarbel's \"Génerer !\" does.\n"
                       "\n"
                       "  --format F    frames: the frame-numbered file; ass: Advanced SubStation\n"
                       "                with karaoke (\\kf per syllable); srt: SubRip; lrc: enhanced\n"
                       "                LRC with a time before every syllable; vtt: WebVTT with karaoke\n"
                       "                time stamps; ultrastar: UltraStar txt, one beat per frame.\n"
                       "                By default taken from OUTPUT's extension (.ass, .srt, .lrc,\n"
                       "                .vtt, .ultrastar.txt, any case); any other name is the\n"
                       "                frame-numbered file.\n"
                       "  --fps RATE    the video's frame rate: 25, 29.97 or 30000/1001.\n"
                       "  --video FILE  read the frame rate and the picture size from the video: an\n"
                       "                AVI by its header, any other video ffmpeg reads by ffprobe.\n"
                       "                Every format but frames needs one of --fps and --video.\n"
                       "  --offset N    add N frames (negative: earlier) to every press and release\n"
                       "                of the click log, in every format.  Default 0.\n"
                       "  --press-offset-ms MS, --release-offset-ms MS\n"
                       "                add MS milliseconds (negative: earlier) to every press, or\n"
                       "                every release, on top of --offset: your own reaction lags\n"
                       "                taken out.  Turned into the nearest frame at the video's\n"
                       "                rate (halves away from zero), so they need --fps or --video.\n"
                       "                Default 0.  Offsets are whole numbers from -86400000 to\n"
                       "                86400000; a click they move below frame 0 is at frame 0,\n"
                       "                in every format, the frame-numbered file too.\n"
                       "\n"
                       "The layout of ass, vtt and ultrastar (also Zarbel.ini's [export] keys):\n"
                       "  --layout L          singer (default): two rows in turn, each line shown\n"
                       "                      before it is sung, a count-in after a pause and a cue\n"
                       "                      through an instrumental; single: one line at a time,\n"
                       "                      the ASS of earlier versions.\n"
                       "  --lead S            seconds a line shows before its first syllable (2)\n"
                       "  --hold S            seconds it stays after its last one (1)\n"
                       "  --countin-gap S     a pause this long gets a count-in (5)\n"
                       "  --countin S         that runs this long (3)\n"
                       "  --instrumental-gap S  a pause this long shows the instrumental cue (10)\n"
                       "  --fade-in S, --fade-out S  (0.2, 0.3)\n"
                       "  --font NAME, --size PIXELS, --outline PIXELS, --outline-colour #RRGGBB\n"
                       "  --sung #RRGGBB, --unsung #RRGGBB       singer 1 (#FF0000, #FFFFFF)\n"
                       "  --sung2, --unsung2, --sung-both, --unsung-both  singer 2 and both\n"
                       "                      (a lyrics line starting \"@2 \" or \"@12 \")\n"
                       "  --translation FILE  one line per lyrics line, shown under it\n"
                       "  --title T, --artist A  the song's names (LRC, UltraStar)\n"
                       "\n"
                       "Each message of the generator is one line \"caption: text\" on standard error.\n"
                       "Exit status: 0 when OUTPUT was written (warnings or not), 1 when OUTPUT\n"
                       "cannot be written (the previous OUTPUT is then kept), 2 for a usage error,\n"
                       "an input that cannot be read or is not a regular file, or two arguments\n"
                       "that name one file.\n";
    // The texts are cp1252 bytes once compiled, like the program's.
    WriteConsoleText(stdout, Cp1252ToUtf8(help.c_str()));
}

struct Options {
    const char* files[3] = {};  // LYRICS, CLICKLOG, OUTPUT
    const char* format = nullptr;
    const char* fps = nullptr;
    const char* video = nullptr;
    const char* offset = nullptr;
    const char* pressOffsetMs = nullptr;
    const char* releaseOffsetMs = nullptr;
    // The export settings given, by name, in order.
    std::vector<std::pair<std::string, const char*>> settings;
};

// "--NAME" or "--NAME=VALUE" for an export setting: its name, and where the
// value starts in arg (nullptr when it is the next argument).
bool IsSettingOption(const char* arg, std::string* name, const char** value) {
    if (std::strncmp(arg, "--", 2) != 0) return false;
    const char* equals = std::strchr(arg, '=');
    *name = equals != nullptr ? std::string(arg + 2, equals) : std::string(arg + 2);
    *value = equals != nullptr ? equals + 1 : nullptr;
    for (size_t i = 0; ExportSettingName(i) != nullptr; ++i) {
        if (*name == ExportSettingName(i)) return true;
    }
    return false;
}

// what: UTF-8, its names from ShownName.
int UsageError(const std::string& what) {
    WriteConsoleText(stderr, "zarbel-gen: " + what + "\n");
    PrintError("Try 'zarbel-gen --help' for more information.");
    return kExitUsage;
}

// Reads the command line into options: kRun, or the exit code after the
// help or a usage message.
int ParseArguments(int argc, char** argv, Options* options) {
    struct Valued {
        const char* name;
        const char** value;
    } valued[] = {{"--format", &options->format},
                  {"--fps", &options->fps},
                  {"--video", &options->video},
                  {"--offset", &options->offset},
                  {"--press-offset-ms", &options->pressOffsetMs},
                  {"--release-offset-ms", &options->releaseOffsetMs}};
    int fileCount = 0;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool isOption = !optionsEnd && arg[0] == '-' && arg[1] != '\0';
        if (!isOption) {
            if (fileCount < 3) options->files[fileCount] = arg;
            ++fileCount;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            PrintHelp();
            return kExitWritten;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnd = true;
            continue;
        }
        bool known = false;
        for (Valued& v : valued) {
            size_t n = std::strlen(v.name);
            if (std::strncmp(arg, v.name, n) != 0) continue;
            if (arg[n] == '=') {
                *v.value = arg + n + 1;
            } else if (arg[n] == '\0' && i + 1 < argc) {
                *v.value = argv[++i];
            } else if (arg[n] == '\0') {
                return UsageError(std::string(v.name) + " needs a value");
            } else {
                continue;
            }
            known = true;
            break;
        }
        std::string setting;
        const char* value = nullptr;
        if (!known && IsSettingOption(arg, &setting, &value)) {
            if (value == nullptr && i + 1 >= argc) return UsageError("--" + setting + " needs a value");
            options->settings.push_back({setting, value != nullptr ? value : argv[++i]});
            known = true;
        }
        if (!known) return UsageError(std::string("unknown option ") + ShownName(arg));
    }
    if (fileCount != 3) {
        PrintError(kUsage);
        PrintError("Try 'zarbel-gen --help' for more information.");
        return kExitUsage;
    }
    if (options->fps != nullptr && options->video != nullptr)
        return UsageError("give --fps or --video, not both");
    return kRun;
}

// Runs ffprobe on a video that is not an AVI; false, and why set, when it
// cannot say the video's rate.
bool ProbeVideo(const char* path, VideoTiming* video, std::string* why) {
#ifdef _WIN32
    // cmd.exe's quoting: a name holds no double quote on Windows.
    std::string command = "ffprobe " + ProbeCommandArguments() + " \"" + path + "\" 2>NUL";
    std::FILE* pipe = _popen(command.c_str(), "r");
#else
    // "file:" keeps a name that starts with '-' a name.
    std::string quoted = "'file:";
    for (const char* p = path; *p != '\0'; ++p) quoted += *p == '\'' ? std::string("'\\''") : std::string(1, *p);
    quoted += "'";
    std::string command = "ffprobe " + ProbeCommandArguments() + " " + quoted + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
#endif
    if (pipe == nullptr) {
        *why = "ffprobe cannot be started";
        return false;
    }
    std::string output;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
#ifdef _WIN32
    int status = _pclose(pipe);
#else
    int status = pclose(pipe);
#endif
    if (status != 0 && output.empty()) {
        // The shell's 127: no such command.
        // cmd.exe says nothing that tells a missing ffprobe from a failing one.
        *why = (status == 127 || status == 127 * 256)
                   ? "ffprobe, which reads other videos, is not installed"
                   : "ffprobe cannot read it either (or is not on the PATH)";
        return false;
    }
    if (!ParseProbeOutput(output, video, why)) return false;
    return true;
}

// The format, the video's timing and the offset into AppState; the exit code
// 2 after a message naming what is wrong, or kRun.
int ApplyTimingOptions(const Options& options, SubtitleFormat* format) {
    *format = FormatOfPath(options.files[2]);
    if (options.format != nullptr && !ParseFormatName(options.format, format))
        return UsageError(std::string("unknown format '") + ShownName(options.format) +
                          "' (frames, ass, srt, lrc, vtt or ultrastar)");
    if (options.fps != nullptr && !ParseFrameRate(options.fps, &app.video))
        return UsageError(std::string("bad frame rate '") + ShownName(options.fps) +
                          "' (like 25, 29.97 or 30000/1001)");
    if (options.video != nullptr) {
        // A pipe or a device would tie the reading up for ever.
        if (KindOfFile(options.video) == FileKind::kOther)
            return UsageError(std::string("the video '") + ShownName(options.video) +
                              "' is not a regular file");
        AviHeader header;
        AviStatus status = ReadAviHeader(options.video, &header);
        std::string why;
        if (status == AviStatus::kRead) {
            app.video = {header.rate, header.scale, header.width, header.height};
            if (!IsUsableRate(app.video)) why = "gives a frame rate out of range";
        } else if (status == AviStatus::kNotAvi) {
            // Any other video: ffprobe knows its exact rate and size.
            if (!ProbeVideo(options.video, &app.video, &why))
                why = "is not an AVI file, and " + why;
        } else {
            why = AviStatusText(status);
        }
        if (!why.empty()) return UsageError(std::string("the video '") + ShownName(options.video) + "' " + why);
    }
    for (const auto& setting : options.settings) {
        std::string why;
        if (!SetExportSetting(&app.exportSettings, setting.first.c_str(), setting.second, &why))
            return UsageError("bad --" + setting.first + " '" + ShownName(setting.second) + "' (" + why + ")");
    }
    // The one parser of offsets, Zarbel.ini's too.
    const struct {
        const char* text;
        int32_t* value;
        const char* what;
    } offsets[] = {
        {options.offset, &app.lagOffset, "bad offset '%s' (a whole number of frames, like -5 or 12)"},
        {options.pressOffsetMs, &app.pressOffsetMs, "bad press offset '%s' (whole milliseconds, like -150)"},
        {options.releaseOffsetMs, &app.releaseOffsetMs, "bad release offset '%s' (whole milliseconds, like -60)"},
    };
    for (const auto& o : offsets) {
        if (o.text == nullptr || ParseOffset(o.text, o.value)) continue;
        std::string what = o.what;
        return UsageError(what.replace(what.find("%s"), 2, ShownName(o.text)));
    }
    if ((app.pressOffsetMs != 0 || app.releaseOffsetMs != 0) && !IsUsableRate(app.video))
        return UsageError("offsets in milliseconds need the video's frame rate: give --fps or --video");
    if (*format != SubtitleFormat::kFrames && !IsUsableRate(app.video))
        return UsageError("ass, srt, lrc, vtt and ultrastar need the video's frame rate: give --fps or --video");
    return kRun;
}

// Each input is read twice from its start: a pipe, a terminal or a device
// would give its bytes once, or wait for ever.  False after a message.
bool IsReadableTwice(const char* what, const char* path) {
    if (KindOfFile(path) != FileKind::kOther) return true;  // a missing file is told at its open
    PrintFileError(
        (std::string("zarbel-gen: the ") + what + " is not a regular file (it is read twice):").c_str(),
        path);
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
                               ShownName(arguments[j].path) + "' is the same file as " + arguments[i].name +
                               " '" + ShownName(arguments[i].path) + "'";
            WriteConsoleText(stderr, text + "\n");
            return false;
        }
    }
    return true;
}

// Opens an input for reading into its AppState field; false after a message
// that names the file.
bool OpenInput(const char* what, const char* path, TextStream** stream) {
    // The lyrics may be UTF-8 or UTF-16, as "Génerer !" reads them; so may a
    // click log that an editor saved again (only read here, never added to).
    *stream = OpenLyricsFile(path);
    if (*stream != nullptr) return true;
    PrintFileError((std::string("zarbel-gen: cannot read the ") + what).c_str(), path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // A look-alike of such a name could be another file: refused.
    std::string refused;
    if (!UseCp1252Arguments(argc, argv, &refused)) {
        WriteConsoleText(stderr, "zarbel-gen: '" + refused +
                                     "' holds a character that cp1252, the program's text, cannot hold\n");
        return kExitUsage;
    }
    Options options;
    int parsed = ParseArguments(argc, argv, &options);
    if (parsed != kRun) return parsed;
    SubtitleFormat format = SubtitleFormat::kFrames;
    int applied = ApplyTimingOptions(options, &format);
    if (applied != kRun) return applied;

    const char* lyricsPath = options.files[0];
    const char* clicksPath = options.files[1];
    const char* output = options.files[2];
    // The subtitle path is a 256-byte field, as in the Windows program.
    if (std::strlen(output) >= sizeof app.subtitlePath) {
        PrintFileError("zarbel-gen: the output path is longer than 255 bytes:", output);
        return kExitUsage;
    }
    std::memcpy(app.subtitlePath, output, std::strlen(output) + 1);
    // The clash checks compare with it, as the program does; a longer path is
    // still told apart through the open stream.
    if (std::strlen(lyricsPath) < sizeof app.lyricsPath)
        std::memcpy(app.lyricsPath, lyricsPath, std::strlen(lyricsPath) + 1);
    const Argument arguments[3] = {{"LYRICS", lyricsPath}, {"CLICKLOG", clicksPath}, {"OUTPUT", output}};
    if (!IsReadableTwice("lyrics file", lyricsPath) || !IsReadableTwice("click log", clicksPath) ||
        !AreThreeFiles(arguments)) {
        return kExitUsage;
    }
    // The video is read, never written: OUTPUT on it would lose it.
    if (options.video != nullptr && SameFile(options.video, output))
        return UsageError(std::string("OUTPUT '") + ShownName(output) + "' is the video '" +
                          ShownName(options.video) + "'");

    int code = kExitUsage;
    if (OpenInput("lyrics file", lyricsPath, &app.lyrics) &&
        OpenInput("click log", clicksPath, &app.clickLog)) {
        if (GenerateSubtitlesAs(kNoOwner, format)) {
            code = kExitWritten;
        } else {
            // Which of the write's failures it was, when it came that far.
            std::string why = WriteFailureText(LastWriteFailure());
            WriteConsoleText(stderr, "zarbel-gen: cannot write '" + ShownName(output) + "'" +
                                         (why.empty() ? "" : ": " + why) + "\n");
            code = kExitUnwritable;
        }
    }
    CloseTextStream(app.lyrics);
    app.lyrics = nullptr;
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    return code;
}
