#pragma once
// Text in tower and save files is single-byte Windows-1252; the program's own
// strings are UTF-8. The five byte values the code page leaves undefined map
// to the control characters of the same number, so every byte survives a
// round trip.

#include <string>
#include <string_view>

namespace nibbet {

std::string Cp1252ToUtf8(std::string_view bytes);
// The same into out, reusing its storage.
void Cp1252ToUtf8(std::string_view bytes, std::string& out);
// Characters the code page cannot hold become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace nibbet
