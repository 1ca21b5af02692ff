/*
 * Turns names from tower files and folders from the caller into paths on a file system that
 * distinguishes letter case. Names are first checked as text by IsNameInsideFolder, then joined to
 * a folder by JoinPath, and ResolveCaseInsensitive looks up the spelling found on disk. On top of
 * these, the later functions choose between the program's folder and the player's own. Nothing is
 * cached, so an answer holds for the disk as it was at the call. Failed look-ups come back as a
 * fallback path, an empty string or false.
 */
#include "state/ProgramPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace nibbet {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many bytes from b as a has. The
  // unsigned char parameters matter: std::tolower is undefined for negative values, which bytes
  // above 127 can be as plain char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool SamePath(const std::string& a, const std::string& b) {
  const std::string pa = fs::path(ResolveCaseInsensitive(a)).lexically_normal().string();
  const std::string pb = fs::path(ResolveCaseInsensitive(b)).lexically_normal().string();
  // Comparing the text first gives an answer for files that do not exist. fs::equivalent then
  // catches links to one file, and yields false when it fails.
  if (SameNameIgnoringCase(pa, pb)) return true;
  std::error_code ec;
  return fs::equivalent(pa, pb, ec);
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // The new descriptor is opened before this runs, as the argument, so it can still be opened
  // relative to the old one.
  void Reset(int to) {
    if (fd >= 0) ::close(fd);
    fd = to;
  }
};

// The entry of the folder open at dirFd whose name is wanted in another
// letter case; "" when there is none.
std::string EntryInAnyCase(int dirFd, const std::string& wanted) {
  // Opens the folder a second time: an O_PATH descriptor cannot be listed, and closedir closes the
  // one it was given, while dirFd must stay open for the caller.
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return {};
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return {};
  }
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    // When several entries differ only in case, the first one readdir returns wins.
    if (SameNameIgnoringCase(entry->d_name, wanted)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The components of a path between its separators, empty ones left out.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  // At the last part, to is path.size(), so from becomes one more than the size and the loop ends.
  while (from <= path.size()) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    if (to > from) parts.push_back(path.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

}  // namespace

bool IsNameInsideFolder(const std::string& name) {
  if (name.empty() || name.size() > MaxNameBytes || name.find('\0') != std::string::npos) return false;
  std::string cleaned = name;
  // Converting first lets "..\x" split into ".." and "x", so the test below sees the "..". Only a
  // whole component counts: "a..b" is accepted.
  std::replace(cleaned.begin(), cleaned.end(), '\\', '/');  // names written on the old platform
  if (cleaned.front() == '/') return false;
  const auto parts = Components(cleaned);
  if (parts.empty() || parts.size() > MaxNameComponents) return false;
  return std::none_of(parts.begin(), parts.end(),
                      [](std::string_view part) { return part == ".." || part.size() > MaxComponentBytes; });
}

bool IsUsablePath(const std::string& path) {
  if (path.size() > MaxPathBytes || path.find('\0') != std::string::npos) return false;
  const auto parts = Components(path);
  return std::none_of(parts.begin(), parts.end(), [](std::string_view part) { return part.size() > MaxComponentBytes; });
}

std::string ResolveCaseInsensitive(const std::string& path) {
  struct stat info {};
  // An existing path keeps its spelling, and only a failed stat pays for the walk.
  if (path.empty() || ::stat(path.c_str(), &info) == 0) return path;
  // Walks down one folder at a time from a descriptor of the one before, so
  // each component is looked up once however long the path is.
  const bool absolute = path.front() == '/';
  std::string resolved = absolute ? "/" : "";
  Descriptor dir{::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)};
  bool matching = dir.fd >= 0;  // once a component is missing, later ones cannot be looked up
  const auto parts = Components(path);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part(parts[i]);
    // The exact spelling is tried before the folder is listed, so it wins over another case.
    if (matching && ::fstatat(dir.fd, part.c_str(), &info, 0) != 0) {
      std::string found = EntryInAnyCase(dir.fd, part);
      if (found.empty()) matching = false;
      else part = std::move(found);
    }
    // The last component is not opened, since it may be a file. An earlier one that is no folder
    // ends the matching, and the rest is copied as written.
    if (matching && i + 1 < parts.size()) {
      dir.Reset(::openat(dir.fd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      matching = dir.fd >= 0;
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += part;
  }
  // Components drops a trailing separator, so it is put back here.
  if (path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return resolved;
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
  if (!IsNameInsideFolder(name)) return {};
  return JoinPath(folder, name);
}

std::string GameDataFolder(const std::string& programFolder) {
  const std::filesystem::path program(programFolder);
  const std::filesystem::path installed = program / ".." / "share" / "nibbet3";
  std::error_code error;
  if (!std::filesystem::exists(program / "towers", error) && std::filesystem::exists(installed / "towers", error)) {
    // canonical removes the ".." and so gives the plain path whose ending
    // PlayerWritesInProgramFolder tests. If it fails, the program folder is returned.
    if (std::filesystem::path real = std::filesystem::canonical(installed, error); !error) return real.string();
  }
  return programFolder;
}

std::string TowersFolder(const std::string& programFolder) { return JoinPath(programFolder, "towers") + "/"; }

bool PlayerWritesInProgramFolder(const std::string& programFolder, const std::string& name) {
  const std::string own = JoinPath(programFolder, name);
  std::error_code error;
  const bool exists = std::filesystem::is_directory(own, error);
  // An installed game's data (prefix/share/nibbet3) is the system's, even
  // where this user could write there.
  const std::string folder = std::filesystem::path(programFolder).lexically_normal().string();
  const bool installed = folder.ends_with("/share/nibbet3") || folder.ends_with("/share/nibbet3/");
  // A folder that exists must itself be writable; for a missing one the program folder must be, as
  // it would be created there.
  return !installed && ::access((exists ? own : programFolder).c_str(), W_OK) == 0;
}

std::string PlayerFolder(const std::string& programFolder, const std::string& userFolder, const std::string& name) {
  if (userFolder.empty() || PlayerWritesInProgramFolder(programFolder, name)) return JoinPath(programFolder, name);
  const std::string players = JoinPath(userFolder, name);
  std::error_code error;
  std::filesystem::create_directories(players, error);  // a dialog can still start elsewhere when this fails
  return players;
}

TowerDialogFolders TowerFoldersFor(const std::string& programFolder, const std::string& userFolder) {
  TowerDialogFolders folders;
  // Runs before the is_directory test below, because PlayerFolder may create the player's folder
  // that the test looks for.
  folders.Start = PlayerFolder(programFolder, userFolder, "towers") + "/";
  folders.Offered.push_back(TowersFolder(programFolder));
  if (!userFolder.empty()) {
    const std::string players = JoinPath(userFolder, "towers") + "/";
    std::error_code error;
    if (std::filesystem::is_directory(players, error)) folders.Offered.push_back(players);
  }
  return folders;
}

std::string CustomPicturePath(const std::string& programFolder, const std::string& userFolder, const std::string& name) {
  const std::string own = FileInFolder(JoinPath(programFolder, "PICS"), name);
  std::error_code error;
  // An empty own means the name was refused, so the player's folder is not tried either.
  if (own.empty() || userFolder.empty() || std::filesystem::exists(own, error)) return own;
  const std::string players = FileInFolder(JoinPath(userFolder, "PICS"), name);
  return std::filesystem::exists(players, error) ? players : own;
}

std::string LinkedTowerPath(const std::string& programFolder, const std::string& userFolder, const std::string& name) {
  // A name that would leave the folder is not looked up at all: the path as
  // written is refused by the tower reader (see IsTowerPathAllowed).
  if (!IsNameInsideFolder(name)) return TowersFolder(programFolder) + name;
  const std::string own = ResolveCaseInsensitive(TowersFolder(programFolder) + name);
  std::error_code error;
  if (userFolder.empty() || std::filesystem::exists(own, error)) return own;
  const std::string players = ResolveCaseInsensitive(JoinPath(userFolder, "towers") + "/" + name);
  return std::filesystem::exists(players, error) ? players : own;
}

bool IsTowerPathAllowed(const std::string& path, const std::string& programFolder, const std::string& userFolder) {
  if (!IsUsablePath(path)) return false;
  const auto parts = Components(path);
  if (std::any_of(parts.begin(), parts.end(), [](std::string_view part) { return part == ".."; })) return false;
  // Under a towers folder the rest is a link's name, held to the rule for names.
  std::vector<std::string> folders{TowersFolder(programFolder)};
  if (!userFolder.empty()) folders.push_back(JoinPath(userFolder, "towers") + "/");
  for (const std::string& folder : folders)
    if (path.size() > folder.size() && path.starts_with(folder)) return IsNameInsideFolder(path.substr(folder.size()));
  return true;
}

std::string StartTowerPath(const std::string& programFolder) {
  return JoinPath(programFolder, "towers/start.nbt");
}

}  // namespace nibbet
