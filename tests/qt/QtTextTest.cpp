/*
 * Runs three text conversions of the Qt front end through tables of input and exact expected
 * output, with no window. Each failure prints its input, which names the table row.
 */
#include <gtest/gtest.h>

#include "qt/QtText.h"

namespace nibbet {
namespace {

TEST(DisplayText, CarriageReturnsBreakLines) {
  struct Case {
    std::string text;
    QString shown;
  };
  // A "\r\n" pair counts as one break, so "a\r\n\r\nb" gives two newlines, not four. The UTF-8 row
  // shows that characters around a break survive.
  const Case cases[] = {
      {"Nibbet 3\rMade with care", "Nibbet 3\nMade with care"},
      {"one\r\ntwo", "one\ntwo"},
      {"a\r\rb", "a\n\nb"},
      {"a\r\n\r\nb", "a\n\nb"},
      {"\r", "\n"},
      {"trailing\r", "trailing\n"},
      {"no break", "no break"},
      {"", ""},
      {"caf\xC3\xA9\rna\xC3\xAFve", QString::fromUtf8("caf\xC3\xA9\nna\xC3\xAFve")},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayText(c.text), c.shown) << c.text;
}

TEST(DialogTitle, EmptyTitleShowsTheApplicationTitle) {
  EXPECT_EQ(DialogTitle(""), "Nibbet 3");
  EXPECT_EQ(DialogTitle("Enter Cheat"), "Enter Cheat");
}

TEST(QtFileFilter, ConvertsTheOldFilterForm) {
  struct Case {
    std::string filter;
    QString qt;
  };
  // The pattern goes into the label only when the label has none: "Towers|*.nbt" becomes "Towers
  // (*.nbt)".
  const Case cases[] = {
      {"Nibbet 3 Towers (*.nbt) | *.nbt", "Nibbet 3 Towers (*.nbt)"},
      {"Nibbet 3 Saved Games (*.nb3) | *.nb3", "Nibbet 3 Saved Games (*.nb3)"},
      {"Nibbet Saves (*.nbt)|*.nbt", "Nibbet Saves (*.nbt)"},
      {"Towers|*.nbt", "Towers (*.nbt)"},
      {"Pictures|*.bmp;*.gif", "Pictures (*.bmp *.gif)"},
      {"Towers (*.nbt)|*.nbt|All Files (*.*)|*.*", "Towers (*.nbt);;All Files (*.*)"},
      {"Towers", "Towers"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter), c.qt) << c.filter;
}

}  // namespace
}  // namespace nibbet
