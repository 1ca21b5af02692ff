/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 both ways. Every byte has a
 * character, so a round trip loses nothing, while characters the code page lacks turn into
 * question marks.
 */
#include "state/Cp1252.h"

#include <gtest/gtest.h>

namespace nibbet {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << b;
  }
}

TEST(Cp1252, BytesAndTheirCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page and become the control
  // characters of the same number.
  const Case cases[] = {
      {'A', "A"},       {0x7F, "\x7F"},   {0x80, "\u20ac"}, {0x81, "\u0081"}, {0x8D, "\u008d"},
      {0x8F, "\u008f"}, {0x90, "\u0090"}, {0x9D, "\u009d"}, {0x92, "\u2019"}, {0x9F, "\u0178"},
      {0xA0, "\u00a0"}, {0xE9, "\u00e9"}, {0xFF, "\u00ff"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << int{c.byte};
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte) << int{c.byte};
  }
}

TEST(Cp1252, LongerTextsConvertWhereverTheirFirstHighByteIs) {
  // Plain ASCII is passed over eight bytes at a time.
  for (std::size_t at : {0u, 3u, 7u, 8u, 9u, 16u, 23u}) {
    std::string bytes(24, 'x');
    bytes[at] = static_cast<char>(0xE9);
    std::string expected(24, 'x');
    expected.replace(at, 1, "\u00e9");
    EXPECT_EQ(Cp1252ToUtf8(bytes), expected) << at;
    // The old content must be replaced, not appended to.
    std::string reused = "an older, longer text that the conversion replaces";
    Cp1252ToUtf8(bytes, reused);
    EXPECT_EQ(reused, expected) << at;
  }
  EXPECT_EQ(Cp1252ToUtf8(std::string(17, 'a')), std::string(17, 'a'));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"caf\u00e9 \u65e5\u672c", "caf\xE9 ??"},  // CJK
      {"\U0001F600!", "?!"},                     // four-byte sequence
      {"\u0100", "?"},                           // just past Latin-1, not in the table
      {"a\xFF" "b", "a?b"},                      // not UTF-8 at all
      {"\xE2\x82", "??"},                        // cut-off sequence
      {"\xC0\xAF", "??"},                        // overlong form of '/'
  };
  // A valid character gives one mark whatever its length, a broken sequence one per byte.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace nibbet
