/*
 * Renders the game's and the editor's client areas to images and compares chosen pixels with the
 * picture buffers they should come from. Expected colours are read from the live models, so the
 * checks follow the artwork in the game folder rather than fixed values. Coordinates are written
 * in unzoomed pixels and multiplied by the zoom when the image is read. The fixture loads the game
 * before each test, and a test that needs a window builds it itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <memory>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/ClientArea.h"
#include "qt/EditorWindow.h"
#include "qt/GameWindow.h"
#include "qt/Screenshot.h"
#include "qt/StatusPanelView.h"

namespace nibbet {
namespace {

// The game started from the game folder, without a window.
class ScreenshotTest : public testing::Test {
 protected:
  // The order of these members matters: game holds on to state and platform, so both are built
  // before it and destroyed after it.
  FakePlatform platform{NIBBET3_GAME_DIR};
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  frmMain game{*state, platform};

  void SetUp() override { game.lifecycle.Form_Load(""); }
};

// QColor::fromRgb ignores the alpha byte and gives an opaque colour, so only red, green and blue
// of the stored pixel count in the comparison.
QColor Colour(uint32_t pixel) { return QColor::fromRgb(pixel); }

TEST_F(ScreenshotTest, ClientAreaAtTheZoomMatchesTheGamesPictures) {
  for (int z : {1, 3}) {
    SCOPED_TRACE(z);
    game.lifecycle.SetZoom(z);
    const QImage shot = ClientAreaImage(game);
    // A wrong size ends the test here, before pixels outside the image are read. At zoom 3 the
    // image is 960 by 1122.
    ASSERT_EQ(shot.size(), QSize(320 * z, 374 * z));
    struct Case {
      int x, y;  // game pixels of the client area
      QColor expected;
    };
    const CPictureDC& field = game.renderer.PlayField.Picture;
    const Case cases[] = {
        {0, 0, Colour(field.At(0, 0))},
        {319, 319, Colour(field.At(319, 319))},
        {state->HeroX + 16, state->HeroY + 24, Colour(field.At(state->HeroX + 16, state->HeroY + 24))},
        {5, 320, Qt::white},
        {0, 373, Qt::white},
        {200, 372, QColor(192, 192, 192)},
        // Panel pictures at their panel positions, the panel at (1, 321).
        {1 + 276 + 16, 321 + 3 + 16, Colour(game.panel.HeroPortrait->At(16, 16))},
        {1 + 7 + 5, 321 + 4 + 20, Colour(game.panel.picNibbetLife.Picture.At(5, 20))},
        {1 + 40 + 8, 321 + 7 + 8, Colour(game.panel.BombIcon->At(8, 8))},
        {1 + 40 + 3, 321 + 28 + 3, Colour(game.panel.KeyIcon->At(3, 3))},
    };
    for (const Case& c : cases) {
      // Every screen pixel of the zoomed game pixel.
      EXPECT_EQ(shot.pixelColor(c.x * z, c.y * z), c.expected) << c.x << "," << c.y;
      // The far corner of the block: at zoom 3, game pixel 5 covers screen pixels 15 to 17, and
      // the two checks read 15 and 17. At zoom 1 both read the same pixel.
      EXPECT_EQ(shot.pixelColor(c.x * z + z - 1, c.y * z + z - 1), c.expected) << c.x << "," << c.y;
    }
  }
}

TEST_F(ScreenshotTest, ShowsTheMessageAndLeavesTheWindowsMirrorsInPlace) {
  // The window exists before the image is taken, so the checks at the end can tell whether taking
  // it disturbed the window's link to the models.
  GameWindow window(game);
  game.lifecycle.SetZoom(1);
  game.panel.ShowTextWait("Hello");
  const QImage shot = ClientAreaImage(game);
  // Red text somewhere on the message line.
  bool red = false;
  // Scans panel rows 321 to 373 and stops at the first pure red pixel, so the test does not depend
  // on the exact shape of the letters.
  for (int y = 321; y < 374 && !red; ++y)
    for (int x = 73; x < 273 && !red; ++x) red = shot.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);

  // Changed after the image was taken: the label in the window must still follow the model.
  game.panel.sbomb.SetCaption("5");
  auto* bombs = window.Client().Panel().findChild<QLabel*>(QStringLiteral("sbomb"));
  ASSERT_NE(bombs, nullptr);
  EXPECT_EQ(bombs->text(), "5");
  EXPECT_TRUE(game.renderer.PlayField.OnChanged);
  EXPECT_TRUE(game.panel.picNibbetLife.OnChanged);
}

TEST_F(ScreenshotTest, TheEditorsClientAreaWhileItIsOpen) {
  game.lifecycle.SetZoom(2);
  game.OpenEditor();
  DMain& editor = *game.Editor;
  editor.vsTower.SetValue(-2);
  editor.scrlToolbar.SetValue(100);
  const QImage shot = EditorClientImage(editor);
  // At zoom 2 this is an editor area of 453 by 342, so the cases below stay inside the image.
  ASSERT_EQ(shot.size(), QSize(906, 684));
  const CPictureDC& map = editor.Picture1.Picture;
  const CPictureDC& strip = editor.picToolbar.Picture;
  struct Case {
    int x, y;  // editor pixels
    QColor expected;
  } cases[] = {
      {108, 0, Colour(map.At(0, 0))},
      {108 + 319, 319, Colour(map.At(319, 319))},
      {108 + 322, 100, Qt::black},  // the border strip
      {-1 + 4 + 20, 4 + 10, Colour(strip.At(20, 100 + 10))},  // the strip scrolled by 100
      {-1 + 4 + 10, 264 + 10, Colour(editor.picOld.Picture.At(10, 10))},
      {450, 330, QColor(192, 192, 192)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shot.pixelColor(c.x * 2, c.y * 2), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(shot.pixelColor(c.x * 2 + 1, c.y * 2 + 1), c.expected) << c.x << "," << c.y;
  }
  // The file writer picks the window shown.
  const QString file = QDir::temp().filePath(QStringLiteral("nibbet3-editor-shot.png"));
  // With the editor open the file must have the editor's size; the game's own area at zoom 2 would
  // be 640 by 748.
  ASSERT_TRUE(SaveShownWindow(game, file.toStdString()));
  EXPECT_EQ(QImage(file).size(), QSize(906, 684));
  QFile::remove(file);
}

}  // namespace
}  // namespace nibbet
