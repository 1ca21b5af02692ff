/*
 * Turns a dialog's filter string into the captions the dialog lists. The string is cut at each
 * "|", the pieces are read two at a time as description and patterns, and both are tidied before
 * they are joined. The pieces are views into the caller's string, so they hold only while it
 * lives; what is returned is copied text.
 */
#include "platform/FileFilter.h"

#include <cctype>
#include <string_view>

namespace nibbet {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Empty pieces are kept: "a||b" gives three parts and empty text gives one, so pairing by even and
// odd index stays in step.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// "*.txt;*.asc" as "*.txt *.asc": one space between patterns, none around.
std::string PatternList(std::string_view patterns) {
  std::string list;
  bool gap = false;
  for (const char c : patterns) {
    if (c == ';' || std::isspace(static_cast<unsigned char>(c))) {
      gap = !list.empty();
      continue;
    }
    if (gap) list += ' ';
    gap = false;
    list += c;
  }
  return list;
}

}  // namespace

std::vector<std::string> FileFilterChoices(const std::string& filter) {
  const std::vector<std::string_view> parts = Split(filter, '|');
  std::vector<std::string> choices;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string description(Trimmed(parts[i]));
    const std::string patterns = i + 1 < parts.size() ? PatternList(parts[i + 1]) : std::string();
    if (description.empty() && patterns.empty()) continue;
    const std::string bracketed = "(" + patterns + ")";
    // For "*.txt;*.asc", bracketed is "(*.txt *.asc)"; a description ending in exactly that is
    // taken as it stands.
    if (patterns.empty() || description.ends_with(bracketed))
      choices.push_back(description);
    else if (description.empty())
      choices.push_back(bracketed);
    else
      choices.push_back(description + " " + bracketed);
  }
  return choices;
}

}  // namespace nibbet
