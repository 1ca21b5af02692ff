#pragma once
// Saved games.

#include <string>

namespace nibbet {

class frmMain;

class SavedGames {
 public:
  explicit SavedGames(frmMain& f) : f_(f) {}
  void LoadGame(const std::string& path);

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
