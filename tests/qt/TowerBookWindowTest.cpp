/*
 * Opens the tower book through the game's menu commands and checks that the Qt window and the
 * game's model stay in step in both directions. User actions such as clicks, keys and closing go
 * in through the widgets and are checked in the model; rows, sort order and map size are then
 * compared with what the widgets show. Open has to come first in a test, because the window does
 * not exist until the book is opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ShownGameWindow.h"
#include "gfx/TowerMap.h"
#include "qt/PictureView.h"
#include "qt/QtText.h"
#include "qt/TowerBookWindow.h"

namespace nibbet {
namespace {

// The game started from the game folder with its shipped towers.
class TowerBookWindowTest : public ShownGameWindowTest {
 protected:
  TowerBookWindow& Open(const char* command) {
    game.RunMenu(command);
    QApplication::processEvents();
    // Throws because ASSERT macros need a void function and this one returns a reference; the test
    // framework reports the exception as a failure.
    if (!window.TowerBook()) throw std::runtime_error("no tower book window");
    return *window.TowerBook();
  }
  // The texts the table shows, row by row.
  static std::vector<std::vector<std::string>> Shown(QTableView& table) {
    std::vector<std::vector<std::string>> rows;
    const QAbstractItemModel& model = *table.model();
    for (int r = 0; r < model.rowCount(); ++r) {
      rows.emplace_back();
      // Reads the display text of every cell through the model and converts it back to
      // std::string, so the result compares directly with the rows of the core's table.
      for (int c = 0; c < model.columnCount(); ++c) rows.back().push_back(FromQt(model.index(r, c).data().toString()));
    }
    return rows;
  }
  static void ClickHeader(QTableView& table, int column) {
    QHeaderView& header = *table.horizontalHeader();
    // The click goes to the header's viewport, the widget that receives its mouse events. The
    // point lies 4 pixels inside the column's left edge at half the header's height.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(column) + 4, header.height() / 2));
  }
  const TableBox& Box() const { return game.towerBook.lstTowers; }
};

TEST_F(TowerBookWindowTest, TheTableMirrorsTheRowsAndAHeaderClickSortsThemInTheCore) {
  EXPECT_EQ(window.TowerBook(), nullptr);  // nothing is built before the book opens
  TowerBookWindow& book = Open("mnuTowerBook");
  EXPECT_TRUE(book.isVisible());
  EXPECT_EQ(book.windowTitle(), QStringLiteral("Tower Book"));
  EXPECT_EQ(book.Tabs().currentIndex(), frmTowerBook::TowersTab);
  QTableView& table = book.Table();
  ASSERT_GE(Box().Rows.size(), 5u);  // the shipped towers
  EXPECT_EQ(Shown(table), Box().Rows);
  for (int c = 0; c < BookColumnCount; ++c)
    EXPECT_EQ(FromQt(table.model()->headerData(c, Qt::Horizontal).toString()), TowerBookHeaders[c]);

  // A strict less-than that ignores case, as is_sorted needs; equal titles may stand in either
  // order.
  const auto byTitle = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return QString::compare(ToQt(a[BookTitle]), ToQt(b[BookTitle]), Qt::CaseInsensitive) < 0;
  };
  ClickHeader(table, BookTitle);
  EXPECT_EQ(Box().SortColumn, BookTitle);
  EXPECT_EQ(Shown(table), Box().Rows);
  EXPECT_TRUE(std::is_sorted(Box().Rows.begin(), Box().Rows.end(), byTitle));
  EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), BookTitle);
  EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  // A second click on the column already sorted turns the direction round.
  ClickHeader(table, BookTitle);
  EXPECT_TRUE(Box().SortDescending);
  EXPECT_EQ(Shown(table), Box().Rows);
  // Read backwards, a descending list is ascending, so the same comparison serves both directions.
  EXPECT_TRUE(std::is_sorted(Box().Rows.rbegin(), Box().Rows.rend(), byTitle));
  EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(TowerBookWindowTest, EnterPlaysTheRowPickedAndTheWindowCloses) {
  TowerBookWindow& book = Open("mnuTowerBook");
  QTableView& table = book.Table();
  // Moving the table's current row must reach the model before Enter is pressed, as Enter plays
  // the selected row.
  table.setCurrentIndex(table.model()->index(1, 0));
  EXPECT_EQ(Box().Selected, 1);
  // Copied before the key press, so the check does not depend on the rows still being there once
  // the book has closed.
  const std::string path = game.towerBook.Rows[1].Path;
  QTest::keyClick(&table, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(state->TowerFile, path);
  EXPECT_FALSE(game.towerBook.Window.Visible);
  EXPECT_FALSE(book.isVisible());
}

TEST_F(TowerBookWindowTest, TheMapTabFollowsTheModelBothWays) {
  TowerBookWindow& book = Open("mnuTowerMap");
  EXPECT_EQ(book.Tabs().currentIndex(), frmTowerBook::MapTab);
  // The view is as tall as the floors of the tower played, at the map's zoom,
  // and the current room is framed in it.
  const frmTowerBook::MapExtent& drawn = game.towerBook.MapDrawn;
  ASSERT_GT(drawn.Height, 0);
  // The picture is taller than the part drawn, so the view has to be cut to the drawn height.
  EXPECT_LT(drawn.Height, game.towerBook.Map.Picture.Height);
  EXPECT_EQ(book.MapView().size(),
            QSize(TowerMap::Width * TowerBookWindow::MapZoom, drawn.Height * TowerBookWindow::MapZoom));
  // Makes sure the row above the focused room lies inside the picture. The frame runs just outside
  // the room, so its colour is read at FocusY - 1.
  ASSERT_GE(drawn.FocusY, TowerMap::FrameWidth);
  EXPECT_EQ(game.towerBook.Map.Picture.At(TowerMap::Margin, drawn.FocusY - 1), TowerMap::Frame);
  // Switching the tab in the widget must change the model's tab, the opposite way to opening the
  // book on the map.
  book.Tabs().setCurrentIndex(frmTowerBook::TowersTab);
  EXPECT_EQ(game.towerBook.Tab, frmTowerBook::TowersTab);
  // Closing it from the window manager closes the book.
  book.close();
  EXPECT_FALSE(game.towerBook.Window.Visible);
  EXPECT_FALSE(book.isVisible());
}

}  // namespace
}  // namespace nibbet
