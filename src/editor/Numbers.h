#pragma once
// Numbers as the editor reads them: pointer positions and typed answers are
// rounded to whole numbers with halves going to the even neighbour.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace nibbet {

// The nearest whole number, halves to the even one.
inline double RoundHalfEven(double v) {
  double r = std::floor(v + 0.5);
  if (r - v == 0.5 && std::fmod(r, 2.0) != 0) r -= 1;
  return r;
}

// A decimal number as typed into a box: spaces around it, a sign, digits
// with a fraction (" 3.5", "-2", "+.5"). Nothing when the text is no number.
inline std::optional<double> ReadDecimal(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits and at most one point, with a digit somewhere: no exponents,
  // no "inf", no second sign.
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return std::nullopt;
  }
  if (!digit) return std::nullopt;
  double value = 0;
  // from_chars does not look at the locale, unlike strtod.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace nibbet
