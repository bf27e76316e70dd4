// The text stream against a model of its rules that reads one byte at a
// time: arbitrary bytes give a file, a mode and a list of reads (of every
// buffer size), writes, flushes and rewinds, and every result, every byte of
// the read buffer and the end-of-file indicator must match the model's.  The
// file may start with a run of plain bytes that puts the end of the stream's
// first block among the fuzzed bytes, so CR LF pairs and 0x1A land on a refill.
#include <cstring>
#include <string>
#include <vector>

#include "text/text_stream.h"
#include "tests/fuzz/support.h"

namespace {

// The stream reads its file in blocks of this size (kBufferSize in
// text/text_stream.cpp).
constexpr size_t kStreamBlock = 64 * 1024;
constexpr unsigned char kCtrlZ = 0x1A;

// The model's branches are the rules, not news about the stream: they are
// kept out of the coverage the fuzzer steers by, which also keeps its byte
// loop fast.
#if defined(__clang__)
#define ZARBEL_MODEL __attribute__((no_sanitize("coverage"), noinline))
#else
#define ZARBEL_MODEL
#endif

// The rules one byte at a time, over the whole file in memory.
struct Model {
    std::string file;
    bool writable = false;
    size_t position = 0;  // where the next read starts
    bool atEnd = false;

    // Bytes go into the buffer as they are read, so a read that finds
    // nothing has written nothing.
    ZARBEL_MODEL bool ReadLine(char* buffer, int size) {
        if (size <= 0) return false;
        size_t count = 0;
        while (count < static_cast<size_t>(size - 1)) {
            if (position >= file.size() || static_cast<unsigned char>(file[position]) == kCtrlZ) {
                atEnd = true;
                break;
            }
            char c = file[position++];
            if (c == '\r' && position < file.size() && file[position] == '\n') c = file[position++];
            buffer[count++] = c;
            if (c == '\n') break;
        }
        if (count == 0 && size > 1) return false;
        buffer[count] = '\0';
        return true;
    }
    ZARBEL_MODEL bool Write(const std::string& text) {
        if (!writable) return false;
        for (char c : text) file += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return true;
    }
    void Rewind() {
        position = 0;
        atEnd = false;
    }
};

// The fuzzed bytes, taken from the front; zero once they are used up.
struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string Bytes(size_t count) {
        if (count > size) count = size;
        std::string s(reinterpret_cast<const char*>(data), count);
        data += count;
        size -= count;
        return s;
    }
};

// Buffer sizes: the edges (none, one byte), small ones around a CR LF, the
// program's own (a record, a lyrics line), and one larger than a block.
constexpr int kSizes[] = {0,  1,  2,  3,   4,   5,    7,    8,    9,     15,    16,    17, 31,
                          32, 33, 64, 255, 256, 1023, 1024, 4096, 65535, 65536, 65537, -1, 70000};
constexpr size_t kSizeCount = sizeof kSizes / sizeof kSizes[0];
constexpr int kLargest = 70000;
constexpr char kCanary = '\x5A';

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const uint8_t setup = in.Byte();
    const char* mode = (setup % 3 == 0) ? "r" : (setup % 3 == 1) ? "w+" : "a+";
    // The file: maybe a run of plain bytes ending just short of a block, then
    // as many fuzzed bytes as the next byte says (the rest drive the calls).
    // Kept from one input to the next, like the model below, so that their
    // memory is not asked for again every time.
    static std::string file;
    file.clear();
    if (setup & 0x04) file.assign(kStreamBlock - 1 - (setup >> 4), 'p');
    file += in.Bytes(in.Byte());

    const std::string path = ScratchFolder() + "stream.txt";
    WriteScratchFile(path, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TextStream* stream = OpenTextStream(path.c_str(), mode);
    Check(stream != nullptr, "cannot open the scratch file");

    static Model model;
    if (mode[0] == 'w')
        model.file.clear();
    else
        model.file = file;
    model.writable = mode[0] != 'r';
    model.Rewind();
    Check(IsWritable(stream) == model.writable, "writable differs");

    static std::vector<char> got(kLargest + 1), want(kLargest + 1);
    for (int call = 0; call < 64 && in.size > 0; ++call) {
        const uint8_t op = in.Byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            int n = kSizes[(op / 8) % kSizeCount];
            size_t span = static_cast<size_t>(n > 0 ? n : 1);
            std::memset(got.data(), kCanary, span);
            std::memset(want.data(), kCanary, span);
            bool real = ReadLine(stream, got.data(), n);
            bool expected = model.ReadLine(want.data(), n);
            Check(real == expected, "a read's result differs");
            Check(std::memcmp(got.data(), want.data(), span) == 0, "a read's buffer differs");
            break;
        }
        case 5: {
            std::string text = in.Bytes(in.Byte() % 24);
            Check(WriteText(stream, text.c_str()) == model.Write(text.substr(0, std::strlen(text.c_str()))),
                  "a write's result differs");
            break;
        }
        case 6:
            RewindStream(stream);
            model.Rewind();
            break;
        default:
            Check(FlushStream(stream), "a flush failed");
            break;
        }
        Check(AtEndOfFile(stream) == model.atEnd, "the end-of-file indicator differs");
    }
    Check(CloseTextStream(stream), "closing lost output");
    return 0;
}
