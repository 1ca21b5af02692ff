#pragma once
// Pieces of outside input quoted in messages: a field of a file may be
// megabytes long, and a message line must stay readable.

#include <cstddef>
#include <string>

namespace nibbet {

inline constexpr std::size_t MaxQuotedChars = 80;

// text cut to its first `most` characters with "…" after them; whole when it
// is short enough. Cuts between UTF-8 characters, never inside one.
inline std::string ShortenedField(const std::string& text, std::size_t most = MaxQuotedChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars++ == most) return text.substr(0, i) + "\u2026";
  }
  return text;
}

}  // namespace nibbet
