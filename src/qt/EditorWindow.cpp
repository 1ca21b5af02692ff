/*
 * Shows the tower editor's model as a Qt window and sends the user's input back to it.
 * EditorClient builds one view for each control of the model, lays them out at the zoom and turns
 * mouse positions into unzoomed pixels. EditorWindow puts the menus and two dialogs around it and
 * follows the model's window state: a change there calls Sync, which sets title, zoom, size and
 * visibility. Closing, session end and keys go to the model, which decides. EditorClientImage
 * draws the same client into an image without a window.
 */
#include "qt/EditorWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSessionManager>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "editor/DMain.h"
#include "qt/FormControls.h"
#include "qt/Input.h"
#include "qt/LabelView.h"
#include "qt/MenuMirror.h"
#include "qt/QtText.h"
#include "qt/CheckTowerDialog.h"
#include "qt/RoomTagsDialog.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

namespace {

const QColor PanelGrey(192, 192, 192);

// The mouse buttons held, as the editor counts them: 1 left, 2 right, 4 middle.
int16_t HeldButtons(const QMouseEvent& event) {
  // This reads the state of all buttons, not the one that caused the event, so left and middle
  // together give 1 + 4 = 5. In a release event the button that came up is no longer counted.
  int16_t buttons = 0;
  if (event.buttons() & Qt::LeftButton) buttons |= 1;
  if (event.buttons() & Qt::RightButton) buttons |= 2;
  if (event.buttons() & Qt::MiddleButton) buttons |= 4;
  return buttons;
}

}  // namespace

// The tool panel: grey, with a sunken edge.
class EditorClient::Panel : public QWidget {
 public:
  explicit Panel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("toolPanel")); }
  int Zoom = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), PanelGrey);
    const int z = Zoom;
    // The edge is one unzoomed pixel wide, so z screen pixels. White is painted last and therefore
    // owns the top right and bottom left corners.
    painter.fillRect(0, 0, width(), z, QColor(128, 128, 128));
    painter.fillRect(0, 0, z, height(), QColor(128, 128, 128));
    painter.fillRect(0, height() - z, width(), z, Qt::white);
    painter.fillRect(width() - z, 0, z, height(), Qt::white);
  }
};

// viewport_ is created as a child of toolPanel_, so the class has to declare toolPanel_ first.
// With Mirroring::Once the views are built but no mouse handlers are set.
EditorClient::EditorClient(DMain& editor, QWidget* parent, Mirroring mirroring)
    : QWidget(parent), editor_(editor), toolPanel_(new Panel(this)), viewport_(new QWidget(toolPanel_)) {
  setObjectName(QStringLiteral("editorClient"));
  // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
  // exposed area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  viewport_->setObjectName(QStringLiteral("paletteViewport"));
  // As a child of the viewport the strip is clipped to it, and only the scrolled part shows.
  strip_ = new PictureView(editor.picToolbar, viewport_, mirroring);
  strip_->setObjectName(QStringLiteral("picToolbar"));
  scrlToolbar_ = new ScrollBarView(editor.scrlToolbar, toolPanel_, mirroring);
  blockName_ = new LabelView(editor.BlockName, toolPanel_, mirroring);
  labOld_ = new LabelView(editor.labOld, toolPanel_, mirroring);
  labNew_ = new LabelView(editor.labNew, toolPanel_, mirroring);
  picOld_ = new PictureView(editor.picOld, toolPanel_, mirroring);
  picOld_->setObjectName(QStringLiteral("picOld"));
  picNew_ = new PictureView(editor.picNew, toolPanel_, mirroring);
  picNew_->setObjectName(QStringLiteral("picNew"));
  txtFile_ = new TextBoxView(editor.txtFile, toolPanel_, mirroring);
  pictureNote_ = new LabelView(editor.lblPictureNote, this, mirroring);
  map_ = new PictureView(editor.Picture1, this, mirroring);
  map_->setObjectName(QStringLiteral("Picture1"));
  vsTower_ = new ScrollBarView(editor.vsTower, this, mirroring);

  // A click on the map or the palette takes the keyboard from the name box:
  // Ctrl+Z, C and V are the Edit menu's again.
  map_->setFocusPolicy(Qt::ClickFocus);
  strip_->setFocusPolicy(Qt::ClickFocus);
  if (mirroring == Mirroring::Follow) {
    // The map gets whole map pixels, so a cell's last zoomed pixel stays in it.
    enum class Mouse { Down, Move, Up };
    // Each of the three handlers gets its own copy of this function. It reads zoom_ through this
    // at the time of the event, so a later Fit needs no new handlers.
    const auto paint = [this](QMouseEvent& event, Mouse what) {
      const QPointF at = GamePixel(event.position(), zoom_);
      const int16_t shift = ModifierMask(event.modifiers());
      switch (what) {
        case Mouse::Down: editor_.Picture1_MouseDown(HeldButtons(event), shift, at.x(), at.y()); break;
        case Mouse::Move: editor_.Picture1_MouseMove(HeldButtons(event), shift, at.x(), at.y()); break;
        // The buttons still held after this one came up.
        case Mouse::Up: editor_.Picture1_MouseUp(HeldButtons(event), shift, at.x(), at.y()); break;
      }
    };
    map_->OnPress = [paint](QMouseEvent& event) { paint(event, Mouse::Down); };
    map_->OnMove = [paint](QMouseEvent& event) { paint(event, Mouse::Move); };
    map_->OnRelease = [paint](QMouseEvent& event) { paint(event, Mouse::Up); };
    strip_->OnPress = [this](QMouseEvent& event) {
      if (event.button() != Qt::LeftButton) return;
      const QPointF at = GamePixel(event.position(), zoom_);
      const int code = DMain::PaletteCodeAt(static_cast<int>(at.x()), static_cast<int>(at.y()));
      if (code != DMain::NoTile) editor_.picBlock_Click(code);
    };
  }
  strip_->installEventFilter(this);
  // The strip sits in its viewport at minus the bar's value.
  scrlToolbar_->OnShown = [this] { PlaceStrip(); };
  // Comes last because Fit touches every view created above.
  Fit(1);
}

// The offset is in unzoomed pixels: a bar value of 100 puts the strip at y = -100 whatever the
// zoom.
void EditorClient::PlaceStrip() { strip_->Place(0, -editor_.scrlToolbar.Value, zoom_); }

void EditorClient::Fit(int zoom) {
  // A zoom below 1 counts as 1. zoom_ has to be set before PlaceStrip, which reads it.
  zoom_ = std::max(1, zoom);
  const int z = zoom_;
  setFixedSize(DMain::ClientWidth * z, DMain::ClientHeight * z);
  const DMain::Rect panel = DMain::ToolPanel, viewport = DMain::PaletteViewport, map = DMain::MapArea;
  toolPanel_->Zoom = z;
  toolPanel_->setGeometry(panel.X * z, panel.Y * z, panel.W * z, panel.H * z);
  viewport_->setGeometry(viewport.X * z, viewport.Y * z, viewport.W * z, viewport.H * z);
  PlaceStrip();
  scrlToolbar_->SetZoom(z);
  for (LabelView* label : {blockName_, labOld_, labNew_, pictureNote_}) label->SetZoom(z);
  picOld_->Place(4, 264, z);
  picNew_->Place(72, 264, z);
  txtFile_->SetZoom(z);
  map_->Place(map.X, map.Y, z);
  vsTower_->SetZoom(z);
}

bool EditorClient::eventFilter(QObject* watched, QEvent* event) {
  if (watched != strip_) return QWidget::eventFilter(watched, event);
  // Returning true keeps the strip from handling the wheel as well.
  if (event->type() == QEvent::Wheel) {
    // The bar scrolls as it does under the pointer, and tells the editor.
    QCoreApplication::sendEvent(scrlToolbar_, event);
    return true;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The position is relative to the strip itself, which moves when scrolled, so the bar's value
    // must not be added here.
    const QPointF at = GamePixel(help->pos(), zoom_);
    const int code = DMain::PaletteCodeAt(static_cast<int>(at.x()), static_cast<int>(at.y()));
    if (code == DMain::NoTile) {
      QToolTip::hideText();
    } else {
      // The tip stays while the pointer is over the same button.
      const DMain::Rect button = DMain::PaletteButton(code);
      const QRect area(button.X * zoom_, button.Y * zoom_, button.W * zoom_, button.H * zoom_);
      QToolTip::showText(help->globalPos(), QString::fromLatin1(DMain::TileName(code)), strip_, area);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EditorClient::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), PanelGrey);
}

EditorWindow::EditorWindow(DMain& editor)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      editor_(editor),
      client_(new EditorClient(editor, this)),
      roomTags_(new RoomTagsDialog(editor.RoomTags, this)),
      checkTower_(new CheckTowerDialog(editor.TowerCheck, this)) {
  setObjectName(QStringLiteral("DMain"));
  setCentralWidget(client_);
  // The menus are filled before the first Sync, which adds the menu bar's height to the window's.
  menus_ = std::make_unique<MenuMirror>(editor.Menu, *menuBar());
  editor_.Window.OnChanged = [this] { Sync(); };
  // The framed cell of a finding stays in sight.
  checkTower_->FindingShown = [this] {
    // Cells count from 1, and an x below 1 means that no cell is framed. Cell (3, 2) has its
    // corner two cells right of and one cell below the map's top left.
    const auto [x, y] = editor_.FramedCell();
    if (x < 1) return;
    const int cell = CellSize * client_->Zoom();
    const QPoint corner = client_->Map().mapToGlobal(QPoint((x - 1) * cell, (y - 1) * cell));
    checkTower_->KeepClearOf(QRect(corner, QSize(cell, cell)));
  };
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager& manager) { SessionEnds(manager); });
  Sync();
}

EditorWindow::~EditorWindow() {
  editor_.Window.OnChanged = nullptr;
  // The filter goes before the base classes take the native window down.
  if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

// May run on any change of the model: the zoom is compared first, so the views are laid out again
// only when it differs, and show and hide run only when visibility differs.
void EditorWindow::Sync() {
  const WindowState& model = editor_.Window;
  setWindowTitle(ToQt(model.Caption));
  const int zoom = std::max(1, model.Zoom);
  if (client_->Zoom() != zoom) client_->Fit(zoom);
  if (roomTags_->Zoom() != zoom) roomTags_->SetZoom(zoom);
  if (checkTower_->Zoom() != zoom) checkTower_->SetZoom(zoom);
  const int width = DMain::ClientWidth * zoom;
  // The menu bar may wrap into more rows at a small width, so its height is asked for this width.
  setFixedSize(width, menuBar()->heightForWidth(width) + DMain::ClientHeight * zoom);
  if (model.Visible && !isVisible()) {
    // Only the first showing centres the window; later ones leave its position alone.
    if (!placed_) {
      placed_ = true;
      CentreOnScreen(*this);
    }
    show();
    // The keyboard starts with the map, not with the name box.
    client_->Map().setFocus();
    // The native window exists only after show, so the key filter cannot be installed in the
    // constructor. watching_ keeps it to one installation.
    if (!watching_ && windowHandle()) {
      windowHandle()->installEventFilter(this);
      watching_ = true;
    }
  } else if (!model.Visible && isVisible()) {
    hide();
  }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // The editor decides, and hides the window itself when it closes.
  event->ignore();
  editor_.Form_QueryUnload();
}

void EditorWindow::SessionEnds(QSessionManager& manager) {
  if (!editor_.Open()) return;
  if (!manager.allowsInteraction()) {
    // No questions may be asked: unsaved edits keep the session from ending.
    if (editor_.Modified) manager.cancel();
    return;
  }
  // True means that the editor stays open, so the session end is cancelled. release then gives
  // back the right to ask questions, which allowsInteraction obtained.
  if (editor_.Form_QueryUnload()) manager.cancel();
  manager.release();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    switch (event->type()) {
      case QEvent::KeyPress: {
        // The window sees every key first; the arrows change the room even
        // while the file name box has the focus.
        const auto& key = *static_cast<QKeyEvent*>(event);
        const int16_t code = VirtualKey(key.key(), key.modifiers());
        // Keys without a code go on to Qt and are not reported to the editor.
        if (code == 0) break;
        editor_.Form_KeyDown(code, ModifierMask(key.modifiers()));
        // 38 and 40 are the up and down arrows. They stop here, so the focused widget does not act
        // on them too; other keys reach both the editor and that widget.
        if (code == 38 || code == 40) return true;
        break;
      }
      case QEvent::Expose:
        // Expose also arrives when a window is covered or hidden, hence the check. The flag is set
        // even without a callback, so OnFirstShown has to be assigned before the window first
        // appears.
        if (windowHandle()->isExposed() && !shownOnce_) {
          shownOnce_ = true;
          // Queued, so it runs after Qt has painted the exposed window.
          if (OnFirstShown) QTimer::singleShot(0, this, [this] { OnFirstShown(); });
        }
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Fit has to run before the image is made, since it gives the client the size the image takes.
QImage EditorClientImage(DMain& editor) {
  EditorClient client(editor, nullptr, Mirroring::Once);
  client.Fit(editor.Window.Zoom);
  QImage image(client.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  client.render(&image);
  return image;
}

}  // namespace nibbet
