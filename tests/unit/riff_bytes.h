// RIFF files built byte by byte for the AVI readers' tests: little-endian
// numbers, chunks (padded to an even length) and lists.
#pragma once

#include <cstdint>
#include <string>

inline std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string Chunk(const std::string& id, const std::string& data) {
    std::string c = id + Le32(static_cast<uint32_t>(data.size())) + data;
    if (data.size() % 2 == 1) c += '\0';
    return c;
}

inline std::string List(const std::string& type, const std::string& content) {
    return Chunk("LIST", type + content);
}
