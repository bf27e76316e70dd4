// What the fuzz targets share: a silent front end and a scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

const std::string& ScratchFolder();
void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size);
// The whole file into text, whose memory is reused from call to call.
void ReadScratchFile(const std::string& path, std::string* text);
// The generator's inputs and output in the scratch folder.
struct GeneratorFiles {
    std::string lyrics;
    std::string clicks;
    std::string output;
};
// An input's first two bytes say where the lyrics end and the click log
// begins: moves data past them and returns the lyrics' length.
size_t SplitGeneratorInput(const uint8_t** data, size_t* size);
// Splits an input into the lyrics file and the click log, as above, and
// writes both.
const GeneratorFiles& WriteGeneratorInputs(const uint8_t* data, size_t size);
// Aborts with the message when the condition does not hold, so the fuzzer
// keeps the input.
void Check(bool condition, const char* what);
// True when the seed corpus is replayed (by CTest), false under libFuzzer:
// the replay has time for the slower checks.
extern bool replayingCorpus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
