// Benchmark of zarbel-gen: builds song-like lyrics and their click log of
// about 1 MB and 50 MB, runs zarbel-gen on each, and prints its input
// throughput, the ratio of its wall time to an I/O floor measured in the same
// run (cat reading both inputs twice, dd writing an output of the same size)
// and its peak RSS.  Each figure is the best of a few runs, the two kinds
// interleaved.
//
// usage: generator_bench [ZARBEL_GEN [FOLDER]]
//   ZARBEL_GEN defaults to zarbel-gen next to this program; FOLDER, where the
//   inputs are built in a new folder, defaults to $TMPDIR or /tmp.
//   ZARBEL_BENCH_KEEP=1 keeps the files made there.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;  // each measurement: the best of these
constexpr double kTargetRatio = 2.0;
constexpr double kTargetRssDeltaMiB = 1.0;
constexpr double kMB = 1e6;

struct Size {
    const char* name;
    long long lyricsBytes;  // at least this many bytes of lyrics
};
const Size kSizes[] = {{"1 MB", 1000000LL}, {"50 MB", 50000000LL}};

// A small deterministic generator, so every run builds the same files.
struct Random {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
};

const char* const kSyllables[] = {
    "la", "mer",  "sou",  "vent", "ciel", "bleu", "mon",  "coeur", "chan", "te",   "tou",  "jours", "dou",
    "ce", "nuit", "é",    "toi",  "le",   "a",    "mour", "ri",    "vage", "ven",  "dre",  "di",    "plu",
    "ie", "so",   "leil", "bril", "le",   "sur",  "ma",   "rin",   "quoi", "pour", "l'on", "d'or",
};

struct Inputs {
    std::string lyrics, clicks;
    long long lyricsBytes = 0, clicksBytes = 0;
};

// Lines of 1 to 3 segments of 3 to 8 syllables, in words of 1 to 3
// syllables; one click per syllable, in frames that go on growing.
bool BuildInputs(const std::string& folder, const Size& size, Inputs* in) {
    in->lyrics = folder + "/lyrics-" + std::to_string(size.lyricsBytes) + ".txt";
    in->clicks = folder + "/clicks-" + std::to_string(size.lyricsBytes) + ".frm";
    FILE* lyrics = std::fopen(in->lyrics.c_str(), "wb");
    FILE* clicks = std::fopen(in->clicks.c_str(), "wb");
    if (lyrics == nullptr || clicks == nullptr) return false;
    static char lyricsBuffer[1 << 20], clicksBuffer[1 << 20];
    std::setvbuf(lyrics, lyricsBuffer, _IOFBF, sizeof lyricsBuffer);
    std::setvbuf(clicks, clicksBuffer, _IOFBF, sizeof clicksBuffer);
    Random random;
    long long frame = 0;
    std::string line;
    char record[32];
    const int syllableCount = static_cast<int>(sizeof kSyllables / sizeof kSyllables[0]);
    in->lyricsBytes = in->clicksBytes = 0;
    while (in->lyricsBytes < size.lyricsBytes) {
        line.clear();
        int segments = random.Between(1, 3);
        for (int s = 0; s < segments; ++s) {
            if (s > 0) line += '|';
            int syllables = random.Between(3, 8);
            int inWord = random.Between(1, 3);
            for (int k = 0; k < syllables; ++k) {
                if (inWord == 0) {
                    line += ' ';
                    inWord = random.Between(1, 3);
                }
                line += '&';
                line += kSyllables[random.Next() % syllableCount];
                --inWord;
                frame += random.Between(0, 6);
                long long press = frame;
                frame += random.Between(4, 25);
                int n = std::snprintf(record, sizeof record, "%lld %lld\r\n", press, frame);
                std::fwrite(record, 1, static_cast<size_t>(n), clicks);
                in->clicksBytes += n;
            }
        }
        frame += random.Between(10, 200);  // a breath between lines
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), lyrics);
        in->lyricsBytes += static_cast<long long>(line.size());
    }
    bool ok = std::fclose(lyrics) == 0;
    return std::fclose(clicks) == 0 && ok;
}

struct Run {
    int status = -1;
    double seconds = 0;
    long maxRssKiB = 0;
};

// Runs argv with its standard error in errorFile; wall time and the child's
// own peak RSS.
Run Spawn(const std::vector<std::string>& args, const std::string& errorFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen(errorFile.c_str(), "w", stderr) == nullptr) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return run;
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

long long FileBytes(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string DefaultGen() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "zarbel-gen";
    self[n] = '\0';
    std::string path(self);
    return path.substr(0, path.find_last_of('/') + 1) + "zarbel-gen";
}

}  // namespace

int main(int argc, char** argv) {
    std::string gen = argc > 1 ? argv[1] : DefaultGen();
    if (access(gen.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "generator_bench: no zarbel-gen at %s (give its path as argument 1)\n",
                     gen.c_str());
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = argc > 2 ? argv[2] : (tmp != nullptr ? tmp : "/tmp");
    std::string templ = base + "/zarbel-bench-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "generator_bench: cannot make a folder in %s\n", base.c_str());
        return 2;
    }
    std::string folder(name.data());
    std::printf("zarbel-gen: %s\nfolder: %s\nbest of %d runs each\n\n", gen.c_str(), folder.c_str(), kRuns);
    std::printf("%-6s %10s %10s %10s %8s %8s %6s %8s %9s\n", "input", "lyrics MB", "clicks MB", "output MB",
                "gen s", "floor s", "ratio", "MB/s", "RSS MiB");

    // ZARBEL_BENCH_KEEP=1 leaves the inputs and outputs in the folder, to
    // profile zarbel-gen on them.
    const char* keepValue = std::getenv("ZARBEL_BENCH_KEEP");
    bool keep = keepValue != nullptr && std::strcmp(keepValue, "1") == 0;
    bool failed = false;
    double worstRatio = 0;
    std::vector<double> rss;
    for (const Size& size : kSizes) {
        Inputs in;
        if (!BuildInputs(folder, size, &in)) {
            std::fprintf(stderr, "generator_bench: cannot build inputs in %s\n", folder.c_str());
            return 2;
        }
        std::string output = folder + "/out-" + std::to_string(size.lyricsBytes) + ".sub";
        std::string floorOut = folder + "/floor-" + std::to_string(size.lyricsBytes) + ".bin";
        std::string errors = folder + "/stderr.txt";
        double genBest = 1e30, floorBest = 1e30;
        long rssKiB = 0;
        long long outputBytes = 0;
        for (int r = 0; r < kRuns; ++r) {
            // Every measured command starts with no dirty page waiting to be
            // written back, so none pays for another's output.
            sync();
            Run run = Spawn({gen, in.lyrics, in.clicks, output}, errors);
            if (run.status != 0 || FileBytes(errors) != 0) {
                std::fprintf(stderr, "generator_bench: zarbel-gen failed (status %d), see %s\n", run.status,
                             errors.c_str());
                failed = true;
            }
            genBest = std::min(genBest, run.seconds);
            rssKiB = std::max(rssKiB, run.maxRssKiB);
            outputBytes = FileBytes(output);

            // The floor: both inputs read twice, an output of the same size written.
            std::string script =
                "cat " + Quote(in.lyrics) + " " + Quote(in.clicks) + " " + Quote(in.lyrics) + " " +
                Quote(in.clicks) + " >/dev/null && dd if=/dev/zero of=" + Quote(floorOut) +
                " bs=1M count=" + std::to_string(outputBytes) + " iflag=count_bytes status=none";
            sync();
            Run floorRun = Spawn({"/bin/sh", "-c", script}, errors);
            if (floorRun.status != 0 || FileBytes(floorOut) != outputBytes) {
                std::fprintf(stderr, "generator_bench: the floor command failed\n");
                failed = true;
            }
            floorBest = std::min(floorBest, floorRun.seconds);
        }
        double inputMB = static_cast<double>(in.lyricsBytes + in.clicksBytes) / kMB;
        double ratio = genBest / floorBest;
        worstRatio = std::max(worstRatio, ratio);
        rss.push_back(static_cast<double>(rssKiB) / 1024.0);
        std::printf("%-6s %10.1f %10.1f %10.1f %8.3f %8.3f %6.2f %8.1f %9.2f\n", size.name,
                    static_cast<double>(in.lyricsBytes) / kMB, static_cast<double>(in.clicksBytes) / kMB,
                    static_cast<double>(outputBytes) / kMB, genBest, floorBest, ratio, inputMB / genBest,
                    rss.back());
        std::remove(floorOut.c_str());
        std::remove(errors.c_str());
        if (!keep) {
            std::remove(in.lyrics.c_str());
            std::remove(in.clicks.c_str());
            std::remove(output.c_str());
        }
    }
    if (!keep) rmdir(folder.c_str());

    double rssDelta = rss.back() - rss.front();
    if (rssDelta < 0) rssDelta = -rssDelta;
    std::printf("\nworst ratio %.2f (target <= %.1f): %s\n", worstRatio, kTargetRatio,
                worstRatio <= kTargetRatio ? "met" : "MISSED");
    std::printf("peak RSS difference %.2f MiB (target <= %.1f): %s\n", rssDelta, kTargetRssDeltaMiB,
                rssDelta <= kTargetRssDeltaMiB ? "met" : "MISSED");
    return failed ? 1 : 0;
}
