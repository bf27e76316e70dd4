// The unit tests' front end: records calls, answers from a script.
#include "tests/unit/test_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "session/app_state.h"

// Stands in for the platform while the unit tests run: the core's calls for message boxes,
// choosers, profile files, the command line and the end of the process arrive here. Both sides
// meet in this one global: a test fills in the answers, calls the core, then reads what was
// recorded. ResetTestFrontEnd has to come first, since profile files are looked up in the scratch
// folder it makes. Profile reads and writes go through real files there, so a test can prepare or
// check them as plain bytes.
TestFrontEnd frontEnd;

namespace {

// "C:\Outils\Zarbel.ini" and "/tmp/x/Zarbel.ini" both map to a file of the
// same last name in the scratch folder.
std::string ProfileFile(const char* file) {
    std::string name(file);
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    return frontEnd.profileFolder + name;
}

std::string Lower(std::string s) {
    // tolower takes the value of an unsigned char or EOF; a byte such as 0xE8 in a signed char
    // would reach it negative without the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// '\r' counts as a blank because getline leaves it at the end of a CRLF line. Blanks alone give an
// empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string ResetTestFrontEnd() {
    ResetAppState();
    // One scratch folder at a time: the previous test's goes, and the last
    // one goes when the process ends.
    if (!frontEnd.profileFolder.empty()) std::filesystem::remove_all(frontEnd.profileFolder);
    // A function's static is initialised once, so the exit handler is registered a single time
    // however many tests reset.
    static const bool cleanUpAtExit = [] {
        return std::atexit([] {
                   if (!frontEnd.profileFolder.empty()) std::filesystem::remove_all(frontEnd.profileFolder);
               }) == 0;
    }();
    (void)cleanUpAtExit;
    // This also empties profileFolder, so the old folder has to be removed before it.
    frontEnd = TestFrontEnd{};
    // mkdtemp writes the final name over the X's, hence an array and not a literal.
    char templ[] = "/tmp/zarbel-test-XXXXXX";
    const char* dir = mkdtemp(templ);
    frontEnd.profileFolder = std::string(dir) + "/";
    return frontEnd.profileFolder;
}

// A file that cannot be opened gives "", just as an empty one does.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void ShowMessage(OwnerWindow owner, const char* text, const char* caption) {
    frontEnd.messages.push_back({owner, text, caption});
}

// Both choosers answer from the one script.
bool AskLyricsFile(OwnerWindow, char* path, size_t size) {
    // Counted before the refusal, so a chooser that could not be shown still counts. An empty
    // script acts as a cancelled chooser and leaves path as it was.
    frontEnd.chooserShowings++;
    if (frontEnd.chooserBroken || frontEnd.chooserAnswers.empty()) return false;
    std::string answer = frontEnd.chooserAnswers.front();
    frontEnd.chooserAnswers.pop_front();
    std::snprintf(path, size, "%s", answer.c_str());
    return true;
}

bool AskGenerateSource(OwnerWindow owner, char* path, size_t size) {
    return AskLyricsFile(owner, path, size);
}

// A small reader of the initialisation-file format, enough to check what the
// core reads and writes: "[section]" lines, "key=value" lines, names compared
// without case.
bool ReadIniString(const char* section, const char* key, const char* fallback, char* dest, size_t size,
                   const char* file) {
    std::ifstream in(ProfileFile(file), std::ios::binary);
    std::string line, current;
    std::string value = fallback;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (!line.empty() && line[0] == '[') {
            // For "[Main]" the ']' is at 5, so 4 characters from index 1 give "Main".
            current = Lower(line.substr(1, line.find(']') - 1));
        } else if (current == Lower(section)) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && Lower(Trim(line.substr(0, eq))) == Lower(key)) {
                value = Trim(line.substr(eq + 1));
                break;
            }
        }
    }
    // What the platform cannot give exactly comes back as the default.
    bool exact = value.size() < size && frontEnd.unholdableValues.count(value) == 0;
    // A value as long as size does not fit either, since the ending NUL needs a place: 8 bytes
    // hold 7 characters.
    if (!exact) value = fallback;
    std::snprintf(dest, size, "%s", value.c_str());
    return exact;
}

void WriteIniString(const char* section, const char* key, const char* value, const char* file) {
    std::string path = ProfileFile(file);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(Trim(line));
    in.close();
    std::string current;
    bool written = false;
    // Where a new key would go, just after the section's last line seen so far; -1 while the
    // section has not been met. With "[a]", "x=1", "[b]", a new key of a goes in at 2.
    int sectionEnd = -1;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (!lines[i].empty() && lines[i][0] == '[') {
            if (current == Lower(section)) break;
            current = Lower(lines[i].substr(1, lines[i].find(']') - 1));
            if (current == Lower(section)) sectionEnd = static_cast<int>(i) + 1;
        } else if (current == Lower(section)) {
            sectionEnd = static_cast<int>(i) + 1;
            size_t eq = lines[i].find('=');
            if (eq != std::string::npos && Lower(Trim(lines[i].substr(0, eq))) == Lower(key)) {
                lines[i] = std::string(key) + "=" + value;
                written = true;
            }
        }
    }
    if (!written) {
        if (sectionEnd < 0) {
            lines.push_back(std::string("[") + section + "]");
            sectionEnd = static_cast<int>(lines.size());
        }
        lines.insert(lines.begin() + sectionEnd, std::string(key) + "=" + value);
    }
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
}

const char* ProcessCommandLine() { return frontEnd.commandLine.c_str(); }

bool ProgramFilePath(char* path, size_t size) {
    if (frontEnd.programFile.empty()) return false;
    std::snprintf(path, size, "%s", frontEnd.programFile.c_str());
    return true;
}

// Throwing keeps the promise not to return, and the test can catch the code.
[[noreturn]] void ExitProgram(int code) { throw ProgramEnded{code}; }
