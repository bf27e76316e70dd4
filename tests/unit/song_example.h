// The two-line song "Le soleil", its click log and its ten-line subtitle
// file, shared by the generator's and zarbel-gen's tests.  Written in memory
// form (LF, '^' for the marker byte 0xFD); Disk() gives the bytes on disk.
#pragma once

#include <string>

inline std::string Disk(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n')
            bytes += "\r\n";
        else if (c == '^')
            bytes += '\xFD';
        else
            bytes += c;
    }
    return bytes;
}

inline const char* const kExampleLyrics = "&Le &so&leil\n&bril&le|&sur &la &mer\n";
inline const char* const kExampleClicks =
    "60 72\n74 90\n91 120\n235 250\n259 280\n295 303\n305 318\n321 360\n";
inline const char* const kExampleOutput =
    "{0}{135}Le soleil\n"
    "{185}{390}brille||sur la mer\n"
    "{60}{74}|^        \n"
    "{74}{91}|   ^     \n"
    "{91}{120}|     ^   \n"
    "{235}{250}|^     \n"
    "{259}{280}|    ^ \n"
    "{295}{305}|||^         \n"
    "{305}{321}|||    ^     \n"
    "{321}{360}|||       ^  \n";
