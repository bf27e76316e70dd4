// Arbitrary bytes split into a lyrics file and a click log, through the
// generator's two passes: it must not crash, and every entry it writes must
// be two braced integers and a payload ending with a line break.
//
// The files are opened once and rewritten for every input, and the passes
// are driven directly on their streams: what the program does around them
// (clash checks, a replacement file renamed into place) costs far more
// system calls than the passes and is no news to the fuzzer.  The corpus
// replay checks that the bytes written are those of the whole generation.
#include <cctype>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "session/app_state.h"
#include "session/generator.h"
#include "tests/fuzz/support.h"

namespace {

// "{int}{int}" at the start of an entry.
bool StartsWithSpan(const char* entry, size_t length) {
    size_t i = 0;
    for (int braces = 0; braces < 2; ++braces) {
        if (i >= length || entry[i++] != '{') return false;
        if (i < length && entry[i] == '-') ++i;
        size_t digits = i;
        while (i < length && std::isdigit(static_cast<unsigned char>(entry[i]))) ++i;
        if (i == digits || i >= length || entry[i++] != '}') return false;
    }
    return true;
}

// One scratch file, open for the whole run: the target puts each input's
// bytes in it through its own descriptor, the generator reads or writes it
// through a text stream that stays open (and so rereads it from its start).
struct ReusedFile {
    int fd;
    TextStream* stream;
};

ReusedFile OpenReused(const char* name, const char* mode) {
    const std::string path = ScratchFolder() + name;
    ReusedFile file;
    file.fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    file.stream = OpenTextStream(path.c_str(), mode);
    Check(file.fd >= 0 && file.stream != nullptr, "cannot open a scratch file");
    return file;
}

void Fill(const ReusedFile& file, const uint8_t* data, size_t size) {
    Check(ftruncate(file.fd, 0) == 0, "cannot empty a scratch file");
    Check(size == 0 || pwrite(file.fd, data, size, 0) == static_cast<ssize_t>(size),
          "cannot write a scratch file");
    RewindStream(file.stream);
}

void ReadAll(const ReusedFile& file, std::string* text) {
    Check(FlushStream(file.stream), "the subtitle stream refused its output");
    struct stat info;
    Check(fstat(file.fd, &info) == 0, "cannot measure a scratch file");
    text->resize(static_cast<size_t>(info.st_size));
    Check(text->empty() || pread(file.fd, &(*text)[0], text->size(), 0) == info.st_size,
          "cannot read a scratch file");
}

// What the whole generation writes from the same input: files of its own,
// the subtitle file put in place.
void ProgramOutput(const uint8_t* data, size_t size, std::string* text) {
    const GeneratorFiles& files = WriteGeneratorInputs(data, size);
    ResetAppState();
    app.lyrics = OpenTextStream(files.lyrics.c_str(), "r");
    app.clickLog = OpenTextStream(files.clicks.c_str(), "a+");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%s", files.output.c_str());
    Check(app.lyrics && app.clickLog, "cannot open the scratch files");
    Check(GenerateSubtitles(kNoOwner), "the subtitle file was not written");
    ResetAppState();
    ReadScratchFile(files.output, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* input = data;
    const size_t inputSize = size;
    size_t split = SplitGeneratorInput(&data, &size);
    // The click log is opened as the program opens it, for update.
    static const ReusedFile lyrics = OpenReused("reused-lyrics.txt", "r"),
                            clicks = OpenReused("reused-clicks.frm", "a+"),
                            out = OpenReused("reused-out.sub", "w+");
    Fill(lyrics, data, split);
    Fill(clicks, data + split, size - split);
    Fill(out, nullptr, 0);

    WriteLineEntries(out.stream, lyrics.stream, clicks.stream, 0, kNoOwner);
    WriteSyllableEntries(out.stream, lyrics.stream, clicks.stream, 0);
    static std::string text;
    ReadAll(out, &text);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        Check(end != std::string::npos, "an entry without a line break");
        Check(StartsWithSpan(text.data() + start, end - start), "an entry without its two frames");
        start = end + 2;
    }
    if (replayingCorpus) {
        static std::string program;
        ProgramOutput(input, inputSize, &program);
        Check(text == program, "the subtitle file is not the whole generation's");
    }
    return 0;
}
