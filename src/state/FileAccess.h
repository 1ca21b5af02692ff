#pragma once
// Reading and replacing whole files. Towers and saved games are passed
// between players, so a name in them may point anywhere: only regular files
// are ever read or replaced, reads are capped before they start, and a
// replace goes through a temporary file so a failure never costs the old one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace nibbet {

// The error for a path that names a folder, FIFO, device or socket: the
// game reads and replaces only regular files. Its message is "not a regular
// file".
std::error_code NotRegularFileError();
// The error for a file bigger than its reader takes: "file too large".
std::error_code FileTooLargeError();

// Whether an error means the file is not there to be read: missing, a path
// through something that is not a folder, or not a regular file.
bool IsMissingFileError(const std::error_code& ec);

// Whether path names something that is there but is not a regular file (a
// folder, FIFO, device or socket, through links). Looks without opening, for
// names handed to a reader elsewhere that would wait on a FIFO.
bool IsNonRegularFile(const std::string& path);
// Whether path names a regular file (through links); false for "".
bool IsRegularFile(const std::string& path);

// The bytes of a regular file. A file larger than limit fails with
// FileTooLargeError before anything is read; a folder, FIFO or device fails
// with NotRegularFileError without blocking or reading.
std::error_code ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::size_t limit = SIZE_MAX);

// Replaces the file path by bytes through a temporary file in the same
// folder that is renamed over it, so a failure part of the way leaves the old
// file whole and no temporary file behind. A replaced file keeps its
// permissions. A path naming something that is not a regular file (a folder,
// device, FIFO, socket, or a link to one) is refused with
// NotRegularFileError and left as it is. Left-over temporary files of
// earlier, killed saves beside the target are removed first.
std::error_code ReplaceFileBytes(const std::string& path, std::span<const uint8_t> bytes);

// As ReplaceFileBytes, but a file its owner may not write (what the old
// platform's read-only attribute became) is refused with permission_denied.
// The bit is looked at itself because access() always allows root.
std::error_code ReplaceWritableFile(const std::string& path, std::span<const uint8_t> bytes);

// Whether an error means the access rights refused it.
bool IsAccessError(const std::error_code& ec);

// Why writing path failed, for the second line of a message: the system's
// reason ("No space left on device"), or "PATH is not a regular file".
std::string WriteFailureReason(const std::string& path, const std::error_code& ec);

// The temporary files of ReplaceFileBytes are named ".NAME.nibbet3-tmp-XXXXXX"
// so that ones left by a killed save can be told from the player's files.
inline constexpr const char* TemporaryFileMark = ".nibbet3-tmp-";

// Removes the left-over temporary files in folder that are older than a
// minute (a younger one may belong to a save that is still running).
// Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& folder);

// The steps of ReplaceFileBytes. A test makes one of them fail through
// ReplaceFileFault: a file system will not fail an fsync or a rename on
// demand. Unset, every step runs as it is.
enum class ReplaceStep { Create, Write, Sync, Rename };
inline std::function<std::error_code(ReplaceStep)> ReplaceFileFault;

}  // namespace nibbet
