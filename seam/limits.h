// The fixed sizes of the program's buffers, shared by every layer above.
#pragma once

#include <cstddef>

constexpr size_t kPathSize = 256;    // every path field, terminator included
constexpr size_t kLineSize = 1024;   // a lyrics line piece, terminator included
constexpr size_t kRecordSize = 256;  // a click-log record, terminator included
// The longest name written after the program directory ("Zarbel.ini") plus
// its terminator must still fit the 256-byte directory buffer.
constexpr size_t kMaxDirectoryLength = kPathSize - 11;
