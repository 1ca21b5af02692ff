#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/GameWindow.h"

namespace nibbet {

// The game started from the game folder, its window shown.
class ShownGameWindowTest : public testing::Test {
 protected:
  FakePlatform platform{NIBBET3_GAME_DIR};
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  frmMain game{*state, platform};
  GameWindow window{game};

  void SetUp() override {
    game.lifecycle.Form_Load("");
    game.Window.SetVisible(true);
    QApplication::processEvents();
  }
};

}  // namespace nibbet
