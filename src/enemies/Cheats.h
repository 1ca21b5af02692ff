#pragma once
// Cheat codes and the modes they switch. A code typed into the cheat box
// toggles a mode, fills up supplies, moves the hero to another room or
// floor, or changes a setting; all but one mark the game as cheated.

#include <cstdint>
#include <functional>
#include <string>

namespace nibbet {

struct GameState;
class CellInteractions;
class EndScreen;
class Platform;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class Cheats {
 public:
  // The modes are the window's; the codes that move the hero take him
  // through the window's rooms.
  Cheats(GameState& g, WindowVars& vars, Platform& platform, WindowCommands& commands, StatusPanel& panel,
         Renderer& renderer, CellInteractions& cells, EndScreen& end);

  // "Enter Cheat...": asks for a code (any letter case) and runs it.
  void mpws_Click();

  // Told before a code that counts as a cheat runs.
  std::function<void()> OnCountedCheat;

 private:
  // A code, its action (which may set the message) and whether it marks
  // the game as cheated.
  struct Code {
    const char* Text;
    void (Cheats::*Run)(std::string& message);
    bool Counts;
  };
  static const Code Codes[];

  void ToggleDizzy(std::string& message);
  void ToggleLife(std::string& message);
  void TogglePower(std::string& message);
  void LevelUp(std::string& message);
  void LevelDown(std::string& message);
  void AddKeys(std::string& message);
  void RunEnd(std::string& message);
  void FullPower(std::string& message);
  void FullLife(std::string& message);
  void Warp(std::string& message);
  void DeveloperMode(std::string& message);
  void AddBombs(std::string& message);
  void EffectsSpeed(std::string& message);
  void SwitchBlocks(std::string& message);
  void Reveal(std::string& message);
  void ArmedAndDangerous(std::string& message);
  // Bombs (0) or keys (1) carried plus n, at most 32767, and their label.
  void AddToInventory(int which, int n);

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  CellInteractions& cells_;
  EndScreen& end_;
};

}  // namespace nibbet
