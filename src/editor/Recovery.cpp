/*
 * Keeps each recovery copy as a pair of files: the tower under a hashed name and a note with the
 * tower's path, which the hash cannot give back. Write makes the pair, Newer scans the folder and
 * uses the notes to compare each copy with its tower file, Read loads a chosen copy and Remove
 * deletes both files. With no folder set, writing, removing and scanning do nothing.
 */
#include "editor/Recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "state/ProgramPaths.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

// Added after the copy's full name, giving "x.nbt.path", so the scan in Newer, which looks for
// ".nbt", passes over the notes.
constexpr const char* NoteExtension = ".path";

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string RecoveryCopies::CopyName(const std::string& towerFile) {
  // One copy per tower file, named by a hash of its path (FNV-1a).
  uint64_t hash = 14695981039346656037ull;
  for (const char c : towerFile) {
    // Where char is signed, a byte from 0x80 up would otherwise be sign-extended and flip the
    // upper bits of the hash too.
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.nbt", static_cast<unsigned long long>(hash));
  return name;
}

void RecoveryCopies::Write(const std::string& towerFile, const TileMap& map, const TowerInfo& info) {
  if (folder_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path copy = std::filesystem::path(folder_) / CopyName(towerFile);
  TowerInfo stored = info;
  stored.FileVersion = 3;
  // The note first: a copy is only looked at with its note beside it.
  if (ReplaceFileBytes(copy.string() + NoteExtension, Bytes(towerFile))) return;
  ReplaceFileBytes(copy.string(), SerializeTower(map, stored));
}

void RecoveryCopies::Remove(const std::string& towerFile) {
  if (folder_.empty()) return;
  const std::filesystem::path copy = std::filesystem::path(folder_) / CopyName(towerFile);
  std::error_code ec;
  // The copy goes before its note: if the second removal fails, a lone note remains, which Newer
  // ignores.
  std::filesystem::remove(copy, ec);
  std::filesystem::remove(copy.string() + NoteExtension, ec);
}

std::vector<RecoveryCopies::Copy> RecoveryCopies::Newer() {
  std::vector<Copy> out;
  if (folder_.empty()) return out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.path().extension() != ".nbt") continue;
    std::vector<uint8_t> note;
    // The note holds the tower's path: anything longer is not one of ours.
    if (ReadFileBytes(entry.path().string() + NoteExtension, note, MaxPathBytes)) continue;
    Copy copy{std::string(note.begin(), note.end()), entry.path().string(), entry.last_write_time(ec)};
    if (ec) continue;
    std::error_code missing;
    // A tower file that is gone or cannot be read for its time sets missing, and its copy is kept.
    // Equal times count as saved, so a copy is dropped unless it is strictly newer.
    const auto fileTime = std::filesystem::last_write_time(copy.TowerFile, missing);
    if (!copy.TowerFile.empty() && !missing && fileTime >= copy.Time) {
      Remove(copy.TowerFile);  // the file was saved after the copy: nothing is lost
      continue;
    }
    out.push_back(std::move(copy));
  }
  std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) { return a.Time < b.Time; });
  return out;
}

bool RecoveryCopies::Read(const Copy& copy, TileMap& map, TowerInfo& info) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(copy.Path, bytes, MaxTowerFileSize)) return false;
  return ParseTower(bytes, map, info);
}

std::string RecoveryCopies::TimeText(std::filesystem::file_time_type time) {
  // File times may count from another epoch and in finer units than the system clock, so both are
  // converted before to_time_t can take them.
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(time));
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace nibbet
