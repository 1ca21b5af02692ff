#pragma once
// A file dialog's filter as the game writes it: pairs of a description and
// its patterns, all separated by "|", patterns by ";":
//   "ASCII Towers (*.txt *.asc) | *.txt;*.asc | All Files (*) | *"

#include <string>
#include <vector>

namespace nibbet {

// The choices of a filter as a dialog lists them, first first: the
// description, with its patterns in brackets added when it does not end
// with them already. Empty pairs are left out.
std::vector<std::string> FileFilterChoices(const std::string& filter);

}  // namespace nibbet
