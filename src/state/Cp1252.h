#pragma once
// Text in tower and save files is single-byte Windows-1252; the program's own
// strings are UTF-8. The five byte values the code page leaves undefined map
// to the control characters of the same number, so every byte survives a
// round trip.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nibbet {

std::string Cp1252ToUtf8(std::string_view bytes);
// The same into out, reusing its storage.
void Cp1252ToUtf8(std::string_view bytes, std::string& out);
// Characters the code page cannot hold become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// The length of the plain ASCII start of a text, which is the same in both.
// Looked at eight bytes at a time: a saved game holds some hundreds of
// texts, nearly all of them plain.
inline std::size_t AsciiPrefix(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<uint8_t>(s[i]) < 0x80) ++i;
  return i;
}

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace nibbet
