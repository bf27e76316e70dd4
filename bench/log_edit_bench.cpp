// Benchmark of the click log's edits: one nudge, one undo and one retake of
// ten syllables on a log of 3,000 syllables (or the count given), each with
// its rewrite of the whole log beside the file and its rename over it, as
// the program makes them.  Each figure is the median of a number of runs,
// with the slowest beside it; an edit is to take less than a frame at 60
// frames a second (16 ms), so that the video never stutters.
//
// usage: log_edit_bench [SYLLABLES [FOLDER]]
//   FOLDER, where a new folder is made for the files, defaults to the current one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "bench/bench_song.h"
#include "session/app_state.h"
#include "session/log_edits.h"

namespace {

constexpr int kRuns = 101;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool MakeFolder(const std::string& path) {
#ifdef _WIN32
    return _mkdir(path.c_str()) == 0;
#else
    return mkdir(path.c_str(), 0755) == 0;
#endif
}

int ProcessNumber() {
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

void Print(const char* what, const Figures& f) {
    std::printf("%-40s median %7.3f ms, slowest %7.3f ms (%d runs)\n", what, f.median, f.slowest, kRuns);
}

}  // namespace

int main(int argc, char** argv) {
    int syllables = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (syllables < 20) {
        std::fprintf(stderr, "usage: log_edit_bench [SYLLABLES (20 or more) [FOLDER]]\n");
        return 2;
    }
    // Wine may give a process the number an earlier one had: the clock too.
    std::string folder = std::string(argc > 2 ? argv[2] : ".") + "/log-edit-bench." +
                         std::to_string(ProcessNumber()) + "." +
                         std::to_string(Clock::now().time_since_epoch().count() % 1000000);
    if (!MakeFolder(folder)) {
        std::perror(folder.c_str());
        return 1;
    }
    std::string lyricsPath = folder + "/song.txt", logPath = folder + "/song.frm";
    std::string lyrics;
    if (!TapSongInto(syllables, lyricsPath, logPath, &lyrics)) return 1;
    long long logBytes = StreamSize(app.clickLog);

    // In the middle of the song, where a mend usually is.
    size_t middle = static_cast<size_t>(syllables / 2);
    std::vector<double> nudge, undo, retake;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        bool nudged = NudgeClick(middle, ClickEdge::kPress, +1);
        auto t1 = Clock::now();
        bool undone = UndoClickChange();
        auto t2 = Clock::now();
        if (!nudged || !undone) return 1;
        nudge.push_back(Milliseconds(t1 - t0));
        undo.push_back(Milliseconds(t2 - t1));

        auto t3 = Clock::now();
        if (!StartRetake(middle)) return 1;
        for (int i = 0; i < 10; ++i) {
            int32_t press = 100 + 10 * static_cast<int32_t>(middle + static_cast<size_t>(i)) + 1;
            if (!RetakeClick({press, press + 6})) return 1;
        }
        EndRetake();
        retake.push_back(Milliseconds(Clock::now() - t3));
        if (!UndoClickChange()) return 1;  // every run from the same log
    }

    std::printf("song: %d syllables, %lld bytes of click log\n", syllables, logBytes);
    Print("one nudge, with its rewrite:", Summarise(nudge));
    Print("one undo, with its rewrite:", Summarise(undo));
    Print("a retake of ten, ten rewrites:", Summarise(retake));

    ResetAppState();
    std::remove(lyricsPath.c_str());
    std::remove(logPath.c_str());
    std::remove(folder.c_str());
    return 0;
}
