/*
 * Picks the sound font file for music. The candidates are tried in a fixed order: the paths in the
 * environment variable, the player's setting, then the system folders, where well-known names beat
 * the rest. The overload without arguments gathers these inputs and passes them to the other,
 * which depends only on its arguments and the disk. An empty string means that no font was found.
 */
#include "qt/SoundFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "qt/QtText.h"
#include "qt/SettingsFile.h"

namespace nibbet {

namespace {

namespace fs = std::filesystem;

bool IsFile(const std::string& path) {
  std::error_code error;
  // With an error code, a path that can't be examined counts as no file instead of throwing.
  return !path.empty() && fs::is_regular_file(path, error);
}

std::string Lower(std::string s) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Complete General MIDI sets, best first.
constexpr const char* Preferred[] = {"timgm6mb.sf2", "fluidr3_gm.sf2", "fluidr3_gm.sf3", "default.sf2",
                                     "default.sf3",  "default-gm.sf2"};

}  // namespace

const std::vector<std::string>& SystemSoundFontFolders() {
  static const std::vector<std::string> folders = {"/usr/share/sounds/sf2", "/usr/share/soundfonts",
                                                   "/usr/share/sounds/sf3"};
  return folders;
}

std::string FindSoundFont(const std::string& environment, const std::string& setting,
                          const std::vector<std::string>& folders) {
  // For "a.sf2;b.sf2" the pieces are 0 to 5 and 6 to 11; start then becomes 12, past the size of
  // 11, and the loop ends. Empty pieces fail IsFile().
  for (std::size_t start = 0; start <= environment.size();) {
    const std::size_t end = std::min(environment.find(';', start), environment.size());
    if (const std::string path = environment.substr(start, end - start); IsFile(path)) return path;
    start = end + 1;
  }
  if (IsFile(setting)) return setting;
  // Names are matched without regard to case; the folder's own spelling is kept.
  std::vector<fs::path> fonts;
  for (const std::string& folder : folders) {
    std::error_code error;
    // A missing or unreadable folder is skipped, and an error midway keeps the fonts already found
    // there.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string ext = Lower(it->path().extension().string());
      if ((ext == ".sf2" || ext == ".sf3") && IsFile(it->path().string())) fonts.push_back(it->path());
    }
  }
  // Preference is the outer loop, so a better set in a later folder beats a lesser one in an
  // earlier folder.
  for (const char* name : Preferred)
    for (const fs::path& font : fonts)
      if (Lower(font.filename().string()) == name) return font.string();
  // Any other font, in a stable order.
  std::stable_sort(fonts.begin(), fonts.end(),
                   [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  // Fonts with the same filename keep the order in which they were found, so the earlier folder
  // wins.
  return fonts.empty() ? std::string() : fonts.front().string();
}

std::string FindSoundFont() {
  const char* environment = std::getenv("SDL_SOUNDFONTS");
  // This is null when the settings file can't be used; the setting then counts as empty.
  const auto settings = OpenSettings(QStringLiteral("Nibbet3"));
  const std::string setting =
      settings ? FromQt(settings->value(QStringLiteral("Options/SoundFont")).toString()) : std::string();
  return FindSoundFont(environment ? environment : "", setting, SystemSoundFontFolders());
}

}  // namespace nibbet
