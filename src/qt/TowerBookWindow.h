#pragma once
// The tower book as a window of its own beside the game: a "Towers" tab
// with frmTowerBook's table and a "Map" tab with the current tower's map in
// a scroll area. It mirrors the model (caption, tab, the rows in their
// order with the sort arrow, the row picked) and hands back the user's
// header clicks, picks, tab changes and a row's double-click or Enter; the
// core does the sorting and the playing. Like the help viewer it does not
// stop the game's time. Closing it from the window manager or with Escape
// closes the book.
//
// The model's WindowState is followed by whoever makes the window (the game
// window makes it the first time the book opens) through Sync.

#include <QAbstractTableModel>
#include <QDialog>

#include "game/TowerBook.h"

class QScrollArea;
class QTabWidget;
class QTableView;

namespace nibbet {

class PictureView;

// A TableBox as a Qt table model: texts only, no order of its own.
class TableBoxModel : public QAbstractTableModel {
 public:
  TableBoxModel(const TableBox& box, QObject* parent) : QAbstractTableModel(parent), box_(box) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The box's rows are new.
  void Reload();

 private:
  Qt::Alignment Alignment(int column) const;
  const TableBox& box_;
};

class TowerBookWindow : public QDialog {
 public:
  TowerBookWindow(frmTowerBook& model, QWidget* parent);
  ~TowerBookWindow() override;
  TowerBookWindow(const TowerBookWindow&) = delete;
  TowerBookWindow& operator=(const TowerBookWindow&) = delete;

  // Shows the model's caption, tab and visibility as they are now.
  void Sync();
  QTabWidget& Tabs() { return *tabs_; }
  QTableView& Table() { return *table_; }
  PictureView& MapView() { return *map_; }
  // The map's pixels are this many screen pixels wide: at one it is a strip.
  static constexpr int MapZoom = 2;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Shows the table's rows, order and pick as they are now.
  void SyncRows();
  // Fits the map's view to the part drawn and brings the current room into sight.
  void SyncMap();

  frmTowerBook& model_;
  QTabWidget* tabs_;
  QTableView* table_;
  TableBoxModel* rows_;
  QScrollArea* mapArea_;
  PictureView* map_;
  bool syncing_ = false;  // the widgets are being set from the model
  bool placed_ = false;
};

}  // namespace nibbet
