#include "state/ProgramPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace nibbet {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool SamePath(const std::string& a, const std::string& b) {
  const std::string pa = fs::path(ResolveCaseInsensitive(a)).lexically_normal().string();
  const std::string pb = fs::path(ResolveCaseInsensitive(b)).lexically_normal().string();
  if (SameNameIgnoringCase(pa, pb)) return true;
  std::error_code ec;
  return fs::equivalent(pa, pb, ec);
}

std::string ResolveCaseInsensitive(const std::string& path) {
  std::error_code ec;
  if (path.empty() || fs::exists(fs::path(path), ec)) return path;
  fs::path input(path);
  fs::path resolved = input.root_path();
  bool matching = true;  // once a component is missing, later ones cannot be looked up
  for (const fs::path& part : input.relative_path()) {
    if (!matching) {  // the rest as written, appended in place: linear however long
      resolved /= part;
      continue;
    }
    fs::path candidate = resolved / part;
    if (matching && !fs::exists(candidate, ec)) {
      fs::path found;
      const std::string wanted = part.string();
      for (fs::directory_iterator it(resolved.empty() ? fs::path(".") : resolved, ec), end; !ec && it != end;
           it.increment(ec)) {
        if (SameNameIgnoringCase(it->path().filename().string(), wanted)) {
          found = resolved / it->path().filename();
          break;
        }
      }
      if (found.empty()) {
        matching = false;
      } else {
        candidate = found;
      }
    }
    resolved = candidate;
  }
  return resolved.string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string rest = name;
  std::replace(rest.begin(), rest.end(), '\\', '/');  // names written on the old platform
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.erase(rest.begin());
  std::string joined = folder;
  if (joined.empty() || joined.back() != '/') joined += '/';
  return ResolveCaseInsensitive(joined + rest);
}

std::string FileInFolder(const std::string& folder, const std::string& name) {
  std::string cleaned = name;
  std::replace(cleaned.begin(), cleaned.end(), '\\', '/');
  const std::filesystem::path path(cleaned);
  if (cleaned.empty() || path.is_absolute()) return {};
  for (const auto& part : path)
    if (part == "..") return {};
  return JoinPath(folder, cleaned);
}

std::string TowersFolder(const std::string& programFolder) { return JoinPath(programFolder, "towers") + "/"; }

std::string PlayerFolder(const std::string& programFolder, const std::string& userFolder, const std::string& name) {
  const std::string own = JoinPath(programFolder, name);
  std::error_code error;
  const bool exists = std::filesystem::is_directory(own, error);
  // An installed game's data (prefix/share/nibbet3) is the system's, even
  // where this user could write there.
  const std::string folder = std::filesystem::path(programFolder).lexically_normal().string();
  const bool installed = folder.ends_with("/share/nibbet3") || folder.ends_with("/share/nibbet3/");
  if (userFolder.empty() || (!installed && ::access((exists ? own : programFolder).c_str(), W_OK) == 0)) return own;
  const std::string players = JoinPath(userFolder, name);
  std::filesystem::create_directories(players, error);  // a dialog can still start elsewhere when this fails
  return players;
}

std::string LinkedTowerPath(const std::string& programFolder, const std::string& userFolder, const std::string& name) {
  const std::string own = ResolveCaseInsensitive(TowersFolder(programFolder) + name);
  std::error_code error;
  if (userFolder.empty() || name.empty() || std::filesystem::exists(own, error)) return own;
  const std::string players = ResolveCaseInsensitive(JoinPath(userFolder, "towers") + "/" + name);
  return std::filesystem::exists(players, error) ? players : own;
}

std::string StartTowerPath(const std::string& programFolder) {
  return JoinPath(programFolder, "towers/start.nbt");
}

}  // namespace nibbet
