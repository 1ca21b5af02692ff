#pragma once
// The tower editor's window: a fixed-size main window mirroring the editor's
// models (menus, map, palette, custom-picture controls, scroll bars) at the
// game's zoom, handing mouse, keys and edits to the editor. Every way of
// closing it (the close button, Alt+F4, the end of the session) goes through
// the editor's leave sequence, which may keep it open.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "qt/PictureView.h"

class QSessionManager;

namespace nibbet {

class CheckTowerDialog;
class DMain;
class LabelView;
class MenuMirror;
class RoomTagsDialog;
class ScrollBarView;
class TextBoxView;

// The 453 x 342 client area under the menu bar, at a zoom.
class EditorClient : public QWidget {
 public:
  EditorClient(DMain& editor, QWidget* parent, Mirroring mirroring = Mirroring::Follow);

  void Fit(int zoom);
  int Zoom() const { return zoom_; }

  PictureView& Map() { return *map_; }
  PictureView& Strip() { return *strip_; }
  TextBoxView& FileBox() { return *txtFile_; }
  ScrollBarView& RoomBar() { return *vsTower_; }
  ScrollBarView& PaletteBar() { return *scrlToolbar_; }
  LabelView& PictureNote() { return *pictureNote_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The palette strip's wheel turns go to its scroll bar; its tool tips
  // name the tile under the pointer.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Panel;
  // Moves the strip in its viewport to the palette bar's value.
  void PlaceStrip();

  DMain& editor_;
  Panel* toolPanel_;
  QWidget* viewport_;
  PictureView* strip_;
  ScrollBarView* scrlToolbar_;
  LabelView* blockName_;
  LabelView* labOld_;
  LabelView* labNew_;
  PictureView* picOld_;
  PictureView* picNew_;
  TextBoxView* txtFile_;
  LabelView* pictureNote_;
  PictureView* map_;
  ScrollBarView* vsTower_;
  int zoom_ = 1;
};

class EditorWindow : public QMainWindow {
 public:
  explicit EditorWindow(DMain& editor);
  ~EditorWindow() override;

  EditorClient& Client() { return *client_; }
  MenuMirror& Menus() { return *menus_; }
  RoomTagsDialog& RoomTags() { return *roomTags_; }
  CheckTowerDialog& CheckTower() { return *checkTower_; }

  // Runs once, after the window has first been shown and painted.
  std::function<void()> OnFirstShown;

  // Shows the window model as it is now.
  void Sync();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SessionEnds(QSessionManager& manager);

  DMain& editor_;
  EditorClient* client_;
  std::unique_ptr<MenuMirror> menus_;
  RoomTagsDialog* roomTags_;  // a child: it closes with the editor
  CheckTowerDialog* checkTower_;  // a child too
  bool placed_ = false;
  bool watching_ = false;
  bool shownOnce_ = false;
};

// The editor's client area as the window draws it, at the editor's zoom.
QImage EditorClientImage(DMain& editor);

}  // namespace nibbet
