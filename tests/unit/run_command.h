// Running a command line from a test, as a user runs zarbel-gen: its exit
// code and what it printed on each stream.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/unit/test_front_end.h"

struct CommandResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the command with its standard output and error in files of dir.
inline CommandResult RunCommand(const std::string& dir, const std::string& command) {
    std::string line = command + " >" + Quote(dir + "stdout") + " 2>" + Quote(dir + "stderr") + " </dev/null";
    int status = std::system(line.c_str());
    CommandResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFileBytes(dir + "stdout");
    r.err = ReadFileBytes(dir + "stderr");
    return r;
}
