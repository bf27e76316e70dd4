// Benchmark of taking back the last click: the lyrics reader goes forward
// only, so a take-back re-reads the lyrics from the start and steps the
// cursor up to one syllable before where it stood.  Builds a song of 2,000
// syllables (or the count given), clicks it through the core into a click log
// on disk, then prints what one take-back costs at the song's end (the worst
// place), split into the log's cut and the re-reading, and what taking back
// the whole song one click at a time costs.  Each figure is the median of a
// number of runs, with the slowest run beside it.
//
// The core's calls out go to the command-line generator's front end.
//
// usage: take_back_bench [SYLLABLES [FOLDER]]
//   FOLDER, where the files are made in a new folder, defaults to $TMPDIR or /tmp.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"
#include "session/take_back.h"
#include "bench/bench_song.h"

namespace {

constexpr int kRuns = 201;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    int syllables = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (syllables < 1) {
        std::fprintf(stderr, "usage: take_back_bench [SYLLABLES [FOLDER]]\n");
        return 2;
    }
    const char* base = argc > 2 ? argv[2] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string folder = std::string(base) + "/take-back-bench.XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string lyricsPath = folder + "/song.txt", logPath = folder + "/song.frm";
    std::string lyrics;
    if (!TapSongInto(syllables, lyricsPath, logPath, &lyrics)) return 1;
    long long logBytes = StreamSize(app.clickLog);

    // At the song's end: take the last click back and make it again, so that
    // every run starts from the same place.
    std::vector<double> whole, cut, reread;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        bool taken = TakeBackLastClick(false, false);
        auto t1 = Clock::now();
        if (!taken) return 1;
        whole.push_back(Microseconds(t1 - t0));
        Click(100 + 10 * (syllables - 1));
        // The two halves on their own: the log's cut, then the re-reading.
        auto t2 = Clock::now();
        RemoveLastRecord();
        auto t3 = Clock::now();
        StepBackCursor();
        auto t4 = Clock::now();
        cut.push_back(Microseconds(t3 - t2));
        reread.push_back(Microseconds(t4 - t3));
        Click(100 + 10 * (syllables - 1));
    }

    // The whole song taken back, one click at a time, down to its start.
    auto t5 = Clock::now();
    int taken = 0;
    while (TakeBackLastClick(false, false)) ++taken;
    double all = Microseconds(Clock::now() - t5);

    Figures w = Summarise(whole), c = Summarise(cut), r = Summarise(reread);
    std::printf("song: %d syllables, %zu bytes of lyrics, %lld bytes of click log\n", syllables,
                lyrics.size(), logBytes);
    std::printf("one take-back at the song's end: median %.1f us, slowest %.1f us (%d runs)\n", w.median,
                w.slowest, kRuns);
    std::printf("  cutting the log on disk:       median %.1f us, slowest %.1f us\n", c.median, c.slowest);
    std::printf("  re-reading to step back:       median %.1f us, slowest %.1f us\n", r.median, r.slowest);
    std::printf("every click taken back in turn: %d take-backs in %.1f ms\n", taken, all / 1000.0);

    ResetAppState();
    std::remove(lyricsPath.c_str());
    std::remove(logPath.c_str());
    rmdir(folder.c_str());
    return taken == syllables ? 0 : 1;
}
