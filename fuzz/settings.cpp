// The settings the game reads back at start-up (the options and the zoom):
// any stored string. The input holds the values, separated by NULs: the zoom
// first, then each option.
#include "FuzzSupport.h"
#include "game/Lifecycle.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Game game;
  std::vector<std::string> values(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) values.emplace_back();
    else values.back() += static_cast<char>(data[i]);
  }
  values.resize(std::size(OptionKeys) + 1);
  auto& settings = game.Platform.Settings;
  settings["Nibbet3/Options/Zoom"] = values[0];
  for (std::size_t k = 0; k < std::size(OptionKeys); ++k)
    settings[std::string("Nibbet3/Options/") + OptionKeys[k].Key] = values[k + 1];
  game.Run([&] {
    game.Window->lifecycle.ReadOptions();
    // The zoom is one the menu offers, and its item is checked.
    const MenuItem* item = game.Window->Item("mzoom" + std::to_string(game.Window->Window.Zoom));
    if (!item || !item->Checked) fuzz::Fail("a zoom the menu does not offer");
  });
  return 0;
}
