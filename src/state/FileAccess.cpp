#include "state/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace nibbet {

namespace {

class FileAccessCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "nibbet3-file"; }
  std::string message(int code) const override { return code == 1 ? "not a regular file" : "file too large"; }
  std::error_condition default_error_condition(int code) const noexcept override {
    // Callers that only know the system's errors still see a sensible one.
    return code == 1 ? std::errc::no_such_device : std::errc::file_too_large;
  }
};

const FileAccessCategory& Category() {
  static const FileAccessCategory category;
  return category;
}

std::error_code LastError() { return {errno, std::generic_category()}; }

// The error a test asked this step to fail with, if any.
std::error_code InjectedFault(ReplaceStep step) { return ReplaceFileFault ? ReplaceFileFault(step) : std::error_code(); }

// Closes a descriptor when it goes out of scope.
struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

std::error_code WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// The permissions a newly created file gets.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The error for a path whose file is not one to read or replace, by its mode.
std::error_code KindError(mode_t mode) {
  if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
  return NotRegularFileError();
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t mark = name.rfind(TemporaryFileMark);
  return name.size() > 1 && name[0] == '.' && mark != std::string::npos &&
         name.size() - mark == std::char_traits<char>::length(TemporaryFileMark) + 6;
}

}  // namespace

std::error_code NotRegularFileError() { return {1, Category()}; }
std::error_code FileTooLargeError() { return {2, Category()}; }

bool IsMissingFileError(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
         ec == std::errc::is_a_directory || ec == NotRegularFileError();
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsNonRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::error_code ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::size_t limit) {
  // Looked at before opening: opening a FIFO waits for a writer, and a
  // device may never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return LastError();
  if (!S_ISREG(info.st_mode)) return KindError(info.st_mode);
  if (static_cast<uint64_t>(info.st_size) > limit) return FileTooLargeError();
  // Should the name be swapped for a FIFO in between, the open still does
  // not wait, and the file is looked at again.
  FileHandle file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return LastError();
  if (::fstat(file.fd, &info) != 0) return LastError();
  if (!S_ISREG(info.st_mode)) return KindError(info.st_mode);
  if (static_cast<uint64_t>(info.st_size) > limit) return FileTooLargeError();
  // One more byte than the size tells, to see a file that grew at once.
  const std::size_t expected = static_cast<std::size_t>(info.st_size) + 1;
  out.resize(std::min(limit, expected));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got == limit) {
        // Grown past the cap while it was read: one more byte tells.
        uint8_t extra = 0;
        ssize_t n = 0;
        do n = ::read(file.fd, &extra, 1);
        while (n < 0 && errno == EINTR);
        if (n > 0) return FileTooLargeError();
        break;
      }
      out.resize(std::min(limit, std::max<std::size_t>(got * 2, 65536)));
    }
    const std::size_t asked = out.size() - got;
    const ssize_t n = ::read(file.fd, out.data() + got, asked);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    // A regular file gives less than asked only at its end: no read more to see it.
    if (static_cast<std::size_t>(n) < asked) break;
  }
  out.resize(got);
  return {};
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  const int dirFd = ::dirfd(dir);
  const time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (now - info.st_mtime < 60) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

std::error_code ReplaceFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  fs::path target(path);
  std::error_code ec;
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    // Saving through a link writes the file it points at, not over the link;
    // a link to a device or a FIFO is refused like the thing itself.
    struct stat linked {};
    if (S_ISLNK(info.st_mode) && ::stat(target.c_str(), &linked) == 0 && !S_ISREG(linked.st_mode))
      return KindError(linked.st_mode);
    if (!S_ISLNK(info.st_mode) && !S_ISREG(info.st_mode)) return KindError(info.st_mode);
    if (S_ISLNK(info.st_mode)) {
      const fs::path real = fs::weakly_canonical(target, ec);
      if (ec) return ec;
      target = real;
    }
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaryFiles(folder.string());
  // The temporary name must fit where the target's did.
  const std::string name = target.filename().string().substr(0, 200);
  std::string temp = (folder / ("." + name + TemporaryFileMark + "XXXXXX")).string();
  if (auto err = InjectedFault(ReplaceStep::Create)) return err;
  FileHandle file{::mkstemp(temp.data())};
  if (file.fd < 0) return LastError();
  struct Cleanup {
    const std::string& temp;
    bool keep = false;
    ~Cleanup() {
      if (!keep) ::unlink(temp.c_str());
    }
  } cleanup{temp};

  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(file.fd, mode) != 0) return LastError();
  if (auto err = InjectedFault(ReplaceStep::Write)) return err;
  if (auto err = WriteAll(file.fd, bytes)) return err;
  if (auto err = InjectedFault(ReplaceStep::Sync)) return err;
  if (::fsync(file.fd) != 0) return LastError();
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return LastError();
  if (auto err = InjectedFault(ReplaceStep::Rename)) return err;
  if (::rename(temp.c_str(), target.c_str()) != 0) return LastError();
  cleanup.keep = true;
  // The rename lives in the folder: flush it too, so a power cut after the
  // save cannot bring the old name back. The file is in place already, so a
  // folder that cannot be flushed (some file systems refuse) is no failure.
  FileHandle dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return {};
}

std::error_code ReplaceWritableFile(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
    return std::make_error_code(std::errc::permission_denied);
  return ReplaceFileBytes(path, bytes);
}

bool IsAccessError(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
         ec == std::errc::read_only_file_system;
}

std::string WriteFailureReason(const std::string& path, const std::error_code& ec) {
  if (ec == NotRegularFileError() || ec == std::errc::is_a_directory) return path + " is not a regular file";
  return ec.message();
}

}  // namespace nibbet
