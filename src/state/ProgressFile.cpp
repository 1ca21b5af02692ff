/*
 * Turns the records of played towers into JSON text and back, and keeps that text in one file of
 * the data folder. Saving builds the whole text in memory and hands it to ReplaceFileBytes;
 * loading reads the bytes, parses them and checks each field through small readers that throw
 * Damaged. ProgressFromJson catches these, so a bad file ends as a false result and empty records.
 * The functions share no state, but writer and reader must agree on field names and types: a field
 * added to one needs the other.
 */
#include "state/ProgressFile.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "state/Declarations.h"
#include "state/FileAccess.h"
#include "state/ProgramPaths.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

using Json = nlohmann::ordered_json;

// Keeps the better of two finishes of the same kind first.
bool Beats(const TowerFinish& finish, const std::optional<TowerFinish>& best, int64_t TowerFinish::*measure) {
  if (!best) return true;
  // Kind comes before number: an unaided finish of 900 ticks replaces an aided one of 500. Only
  // finishes of the same kind reach the comparison below, where an equal number is no improvement.
  if (finish.Unaided != best->Unaided) return finish.Unaided;
  return finish.*measure < (*best).*measure;
}

// A text as JSON. Names and titles are bytes from tower files: what is not
// UTF-8 is written as U+FFFD rather than failing the write.
void AppendText(std::string& out, const std::string& text) {
  // Most texts can be copied between quotes as they are. Control characters, quotes, backslashes
  // and bytes from 0x7f up take the slower way through the library; where char is signed, bytes
  // from 0x80 are negative and fail the first test.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

// A field's lead (its separator and name) and its text.
void AppendField(std::string& out, const char* lead, const std::string& text) {
  out += lead;
  AppendText(out, text);
}

void AppendNumber(std::string& out, int64_t n) {
  // The longest int64_t takes 20 characters, sign included, so to_chars cannot run out of room. It
  // writes no terminating zero; the returned ptr marks the end.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendFinish(std::string& out, const std::optional<TowerFinish>& finish) {
  if (!finish) {
    out += "null";
    return;
  }
  out += "{\"ticks\": ";
  AppendNumber(out, finish->Ticks);
  out += ", \"steps\": ";
  AppendNumber(out, finish->Steps);
  out += ", \"date\": ";
  AppendText(out, finish->Date);
  out += finish->Unaided ? ", \"unaided\": true}" : ", \"unaided\": false}";
}

// A field of the file, checked: anything else than what it should be ends
// the read as damaged.
struct Damaged {
  // Not derived from std::exception, so ProgressFromJson needs a catch of its own for it.
  std::string Why;
};

// The reference points into object, which must outlive it.
const Json& Field(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) throw Damaged{std::string("no \"") + name + "\""};
  return *found;
}

std::string Text(const Json& object, const char* name) {
  const Json& value = Field(object, name);
  if (!value.is_string()) throw Damaged{std::string("\"") + name + "\" is not a text"};
  return value.get<std::string>();
}

int64_t Count(const Json& object, const char* name) {
  const Json& value = Field(object, name);
  // A number of 2^63 or more is held as unsigned and turns negative when read as int64_t, so the
  // test for below zero refuses it too.
  if (!value.is_number_integer() || value.get<int64_t>() < 0)
    throw Damaged{std::string("\"") + name + "\" is not a count"};
  return value.get<int64_t>();
}

// Null means no finish yet, but a missing field is damage: the writer puts the name down in both
// cases.
std::optional<TowerFinish> FinishFrom(const Json& object, const char* name) {
  const Json& value = Field(object, name);
  if (value.is_null()) return std::nullopt;
  if (!value.is_object()) throw Damaged{std::string("\"") + name + "\" is not a finish"};
  const Json& unaided = Field(value, "unaided");
  if (!unaided.is_boolean()) throw Damaged{"\"unaided\" is not true or false"};
  return TowerFinish{Count(value, "ticks"), Count(value, "steps"), Text(value, "date"), unaided.get<bool>()};
}

// Upper-case digits are refused, as TowerKey writes lower case and the same tower would otherwise
// have two keys.
bool IsKey(const std::string& key) {
  return key.size() == 64 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string TimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The longer of the two formats used gives 20 characters and a terminating zero.
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

}  // namespace

bool BeatsByTime(const TowerFinish& finish, const std::optional<TowerFinish>& best) {
  return Beats(finish, best, &TowerFinish::Ticks);
}

bool BeatsBySteps(const TowerFinish& finish, const std::optional<TowerFinish>& best) {
  return Beats(finish, best, &TowerFinish::Steps);
}

std::string TowerKey(std::span<const uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) return {};
  static const char* Hex = "0123456789abcdef";
  std::string key;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: a byte of 0xa7 becomes "a7", and the 32 bytes of the digest become 64
    // digits.
    key += Hex[digest[i] >> 4];
    key += Hex[digest[i] & 15];
  }
  return key;
}

std::string TowerKeyOfFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (path.empty() || ReadFileBytes(ResolveCaseInsensitive(path), bytes, MaxTowerFileSize)) return {};
  return TowerKey(bytes);
}

std::string ProgressToJson(const ProgressRecords& records) {
  // Written by hand: it is written at every room change, and a general
  // JSON tree of a hundred towers costs milliseconds to build and print.
  std::string out = "{\"format\": 1, \"towers\": {";
  // A rough guess per tower to avoid regrowing; longer records still fit, as the string grows.
  out.reserve(records.Towers.size() * 1024);
  bool first = true;
  for (const auto& [key, r] : records.Towers) {
    // The separator goes before each record but the first, since JSON allows no comma after the
    // last.
    out += first ? "\n " : ",\n ";
    first = false;
    AppendText(out, key);
    AppendField(out, ": {\"file\": ", r.File);
    AppendField(out, ", \"path\": ", r.Path);
    AppendField(out, ", \"title\": ", r.Title);
    out += ",\n  \"roomsSeen\": [";
    for (auto room = r.RoomsSeen.begin(); room != r.RoomsSeen.end(); ++room) {
      if (room != r.RoomsSeen.begin()) out += ", ";
      AppendNumber(out, *room);
    }
    AppendField(out, "],\n  \"firstPlayed\": ", r.FirstPlayed);
    AppendField(out, ", \"lastPlayed\": ", r.LastPlayed);
    out += ", \"finished\": ";
    AppendNumber(out, r.Finished);
    out += ",\n  \"bestTime\": ";
    AppendFinish(out, r.BestTime);
    out += ",\n  \"bestSteps\": ";
    AppendFinish(out, r.BestSteps);
    out += "}";
  }
  out += "\n}}\n";
  return out;
}

bool ProgressFromJson(std::string_view text, ProgressRecords& out, std::string* why) {
  out = {};
  try {
    const Json file = Json::parse(text);
    if (!file.is_object()) throw Damaged{"not a JSON object"};
    const Json& format = Field(file, "format");
    if (!format.is_number_integer() || format.get<int>() != 1) throw Damaged{"an unknown format"};
    const Json& towers = Field(file, "towers");
    if (!towers.is_object()) throw Damaged{"\"towers\" is not an object"};
    for (const auto& [key, value] : towers.items()) {
      if (!IsKey(key)) throw Damaged{"a tower key is not a SHA-256"};
      if (!value.is_object()) throw Damaged{"a tower's record is not an object"};
      TowerRecord r;
      r.File = Text(value, "file");
      r.Path = Text(value, "path");
      r.Title = Text(value, "title");
      const Json& rooms = Field(value, "roomsSeen");
      if (!rooms.is_array()) throw Damaged{"\"roomsSeen\" is not a list"};
      for (const Json& room : rooms) {
        // Checked as int64_t before the narrowing to int below, so that a huge number cannot wrap
        // into the range.
        if (!room.is_number_integer() || room.get<int64_t>() < 1 || room.get<int64_t>() > RoomCount)
          throw Damaged{"a room seen is not 1 to 100"};
        r.RoomsSeen.insert(room.get<int>());
      }
      r.FirstPlayed = Text(value, "firstPlayed");
      r.LastPlayed = Text(value, "lastPlayed");
      r.Finished = Count(value, "finished");
      r.BestTime = FinishFrom(value, "bestTime");
      r.BestSteps = FinishFrom(value, "bestSteps");
      // Added only once all its fields have passed.
      out.Towers.emplace(key, std::move(r));
    }
    return true;
  } catch (const Damaged& d) {
    if (why) *why = d.Why;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
  }
  // Towers read before the damage are dropped too, so a caller never gets half a file.
  out = {};
  return false;
}

std::string ProgressFilePath(const std::string& dataFolder) { return JoinPath(dataFolder, "progress.json"); }

ProgressLoad LoadProgressFile(const std::string& dataFolder, const std::string& stamp) {
  ProgressLoad load;
  if (dataFolder.empty()) return load;
  const std::string path = ProgressFilePath(dataFolder);
  std::vector<uint8_t> bytes;
  const std::error_code ec = ReadFileBytes(path, bytes, MaxProgressFileSize);
  // Must come before the damage handling: a first start has no file, and nothing to move aside.
  if (ec == std::errc::no_such_file_or_directory) return load;
  if (!ec && ProgressFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              load.Records))
    return load;
  // Kept for the player to look at or mend; the game goes on without it.
  load.Damaged = true;
  const std::string aside = path + ".damaged-" + stamp;
  std::error_code moved;
  // With an error code rename does not throw, and a failed move leaves KeptAs empty. Moving the
  // file also keeps the next save from replacing it.
  std::filesystem::rename(path, aside, moved);
  if (!moved) load.KeptAs = aside;
  return load;
}

bool SaveProgressFile(const std::string& dataFolder, const ProgressRecords& records) {
  if (dataFolder.empty()) return false;
  std::error_code ec;
  // The error is not looked at: the result rests on the write below alone.
  std::filesystem::create_directories(dataFolder, ec);
  const std::string text = ProgressToJson(records);
  return !ReplaceFileBytes(ProgressFilePath(dataFolder),
                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string UtcNow() { return TimeText("%Y-%m-%dT%H:%M:%SZ"); }
// No colons here, unlike UtcNow, as some file systems refuse them in names.
std::string FileStampNow() { return TimeText("%Y%m%d-%H%M%S"); }

}  // namespace nibbet
