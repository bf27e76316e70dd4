// A scriptable front end for the unit tests: it records every message box,
// answers the lyrics chooser from a script, keeps profile files in a real
// file per path, and turns the end of the process into an exception.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "seam/front_end.h"

struct RecordedMessage {
    OwnerWindow owner;
    std::string text;
    std::string caption;
};

struct ProgramEnded {
    int code;
};

struct TestFrontEnd {
    std::vector<RecordedMessage> messages;
    std::deque<std::string> chooserAnswers;  // paths the choosers return, in order
    int chooserShowings = 0;
    bool chooserBroken = false;  // the platform cannot show it
    std::string commandLine = "\"C:\\Outils\\prog.exe\"";
    std::string programFile = "C:\\Outils\\prog.exe";
    // Profile files live here: the Windows path's last component names a
    // file in this folder.
    std::string profileFolder;
    // Profile values the platform cannot give exactly (a character outside
    // the program's 8-bit text, say): read back as the default.
    std::set<std::string> unholdableValues;
};

extern TestFrontEnd frontEnd;

// Clears the record, the script and AppState, and makes a fresh scratch
// folder; returns its path (with a trailing '/').
std::string ResetTestFrontEnd();

// Small file helpers for the tests.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
