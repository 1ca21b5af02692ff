/*
 * Mirrors the tower book's model in a window with two tabs and passes the user's actions back to
 * it. Changes of the table arrive through SyncRows, a newly drawn map through SyncMap, and
 * caption, tab and visibility through Sync, which is called from outside. User actions go straight
 * to the model, which stays the one owner of order, pick and tab. As setting a widget from the
 * model raises the same signals as the user does, syncing_ is true meanwhile and the handlers for
 * picks and tabs hold still.
 */
#include "qt/TowerBookWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "gfx/TowerMap.h"
#include "qt/LabelView.h"
#include "qt/PictureView.h"
#include "qt/QtText.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

// The rows have no children, so a valid parent has none; only the root counts the box's rows.
int TableBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(box_.Rows.size());
}

int TableBoxModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(box_.Columns.size());
}

QVariant TableBoxModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(index.column()));
  if (role != Qt::DisplayRole) return {};
  // A row may hold fewer texts than there are columns: with two texts under three columns the last
  // cell is empty.
  const std::vector<std::string>& row = box_.Rows[static_cast<std::size_t>(index.row())];
  return index.column() < static_cast<int>(row.size()) ? ToQt(row[static_cast<std::size_t>(index.column())])
                                                       : QString();
}

QVariant TableBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(section));
  if (role != Qt::DisplayRole) return {};
  return ToQt(box_.Columns[static_cast<std::size_t>(section)]);
}

// Columns beyond the end of Aligns are set to the left.
Qt::Alignment TableBoxModel::Alignment(int column) const {
  const TextAlign align =
      column >= 0 && column < static_cast<int>(box_.Aligns.size()) ? box_.Aligns[static_cast<std::size_t>(column)]
                                                                    : TextAlign::Left;
  return AcrossAlignment(align) | Qt::AlignVCenter;
}

// The model reads the box by reference and has nothing to copy; the reset makes the views ask
// again. It also clears the view's current row and selection, so SyncRows puts the pick back
// afterwards.
void TableBoxModel::Reload() {
  beginResetModel();
  endResetModel();
}

TowerBookWindow::TowerBookWindow(frmTowerBook& model, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      model_(model),
      tabs_(new QTabWidget(this)),
      table_(new QTableView(tabs_)),
      rows_(new TableBoxModel(model.lstTowers, this)),
      mapArea_(new QScrollArea(tabs_)),
      map_(new PictureView(model.Map, nullptr, Mirroring::Follow)) {
  setObjectName(QStringLiteral("frmTowerBook"));
  setModal(false);
  table_->setObjectName(ToQt(model.lstTowers.Name));
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  // The order is the core's: a click asks it, and the arrow shows what it did.
  QObject::connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    if (model_.lstTowers.ColumnClick) model_.lstTowers.ColumnClick(column);
  });
  // The view does no sorting of its own, so its row number is also the box's.
  QObject::connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    if (index.isValid() && model_.lstTowers.DblClick) model_.lstTowers.DblClick(index.row());
  });
  // The selection model is made by setModel, so this has to be connected after it.
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) {
                     if (!syncing_) model_.lstTowers.Select(current.row());
                   });
  mapArea_->setObjectName(QStringLiteral("Map"));
  // The map was made without a parent; the scroll area takes it over here and deletes it.
  mapArea_->setWidget(map_);
  mapArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  tabs_->addTab(table_, QStringLiteral("Towers"));
  tabs_->addTab(mapArea_, QStringLiteral("Map"));
  QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (!syncing_) model_.SetTab(tab);
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  model_.lstTowers.OnChanged = [this] { SyncRows(); };
  model_.OnMapDrawn = [this] { SyncMap(); };
  resize(frmTowerBook::ClientWidth, frmTowerBook::ClientHeight);
  // The callbacks only tell of later changes, so what the model holds already is fetched here.
  SyncRows();
  Sync();
}

// Both callbacks point to this window, and the model lives on after it.
TowerBookWindow::~TowerBookWindow() {
  model_.lstTowers.OnChanged = nullptr;
  model_.OnMapDrawn = nullptr;
}

void TowerBookWindow::SyncMap() {
  const frmTowerBook::MapExtent& drawn = model_.MapDrawn;
  map_->Place(0, 0, MapZoom);
  // Only the floors the tower has: the box below them is never used.
  map_->resize(TowerMap::Width * MapZoom, std::max(1, drawn.Height) * MapZoom);
  // A negative FocusY leaves the scrolling as it is. Otherwise the point half a room below it is
  // brought into view with half the viewport as margin, which puts it in the middle unless the map
  // ends sooner.
  if (drawn.FocusY >= 0)
    mapArea_->ensureVisible(0, (drawn.FocusY + TowerMap::RoomPixels / 2) * MapZoom, 0,
                            mapArea_->viewport()->height() / 2);
}

void TowerBookWindow::SyncRows() {
  const TableBox& box = model_.lstTowers;
  syncing_ = true;
  rows_->Reload();
  QHeaderView* header = table_->horizontalHeader();
  // A negative SortColumn means no sorted column, and the arrow is hidden.
  header->setSortIndicatorShown(box.SortColumn >= 0);
  if (box.SortColumn >= 0)
    header->setSortIndicator(box.SortColumn, box.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  // With nothing picked, the reset has already left the table without a current row.
  if (box.Selected >= 0) {
    const QModelIndex picked = rows_->index(box.Selected, 0);
    table_->selectionModel()->setCurrentIndex(picked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(picked);
  }
  table_->resizeColumnsToContents();
  syncing_ = false;
}

void TowerBookWindow::Sync() {
  const WindowState& window = model_.Window;
  setWindowTitle(ToQt(window.Caption));
  // setCurrentIndex raises currentChanged, which would send the model's own tab back to it through
  // SetTab.
  syncing_ = true;
  tabs_->setCurrentIndex(model_.Tab);
  syncing_ = false;
  if (window.Visible && !isVisible()) {
    // Beside the game the first time, where the player left it after.
    if (!placed_ && parentWidget()) PlaceBeside(*this, *parentWidget()->window());
    placed_ = true;
    show();
  } else if (!window.Visible && isVisible()) {
    hide();
  }
  // This runs on every Sync of an open book, not only when it appears, so each call brings the
  // window to the front and moves the focus.
  if (window.Visible) {
    raise();
    activateWindow();
    // The keys go to the tab shown: the table's rows, or the map's scrolling.
    tabs_->currentWidget()->setFocus();
  }
}

void TowerBookWindow::closeEvent(QCloseEvent* event) {
  // The book decides: closing is its Close, which hides the window.
  event->ignore();
  model_.Close();
}

// QDialog comes here on Escape. Its own reject would hide the window while the model still had it
// as visible, so it is not called.
void TowerBookWindow::reject() { model_.Close(); }

}  // namespace nibbet
