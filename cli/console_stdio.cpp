// zarbel-gen's output where every terminal takes the bytes: UTF-8 as it is.
#include "cli/console.h"

void WriteConsoleText(std::FILE* stream, const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool UseCp1252Arguments(int, char**, std::string*) { return true; }

std::string ShownName(const char* name) { return name; }
