/*
 * Builds the panel's widgets once and leaves all measuring to Fit. The constructor makes the
 * strip, the pictures and the labels in stacking order and notes their places in game pixels; Fit
 * multiplies these by the zoom, so it can be called again for any size without adding up errors.
 * The captions are plain Qt labels with fixed texts, while the other texts and the pictures are
 * views on the panel's own objects.
 */
#include "qt/StatusPanelView.h"

#include <QLabel>
#include <QPalette>

#include "gfx/StatusPanel.h"
#include "qt/DeveloperTools.h"
#include "qt/LabelView.h"
#include "qt/QtText.h"

namespace nibbet {

namespace {
const Label CaptionStyle;  // the captions look like an untouched label
}

StatusPanelView::StatusPanelView(StatusPanel& panel, QWidget* parent, Mirroring mirroring, SoundMusic* sound)
    : QWidget(parent), strip_(new QWidget(this)) {
  setObjectName(QStringLiteral("panel"));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQtColor(MakeRgb(192, 192, 192)));
  setPalette(colours);
  // Without this a child widget does not paint its palette's background, and the grey would not
  // show.
  setAutoFillBackground(true);

  // The strip lies under everything else and covers the whole panel, so
  // its labels keep their panel positions; clicks go through it.
  strip_->setObjectName(QStringLiteral("developerStrip"));
  strip_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto caption = [this](const char* name, const char* text, int x, int y, int w, int h, Qt::Alignment align) {
    auto* label = new QLabel(QString::fromUtf8(text), strip_);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignTop);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQtColor(CaptionStyle.ForeColor));
    label->setPalette(p);
    // Kept unscaled: "Room:" at x 196 lands on 392 at zoom 2.
    captions_.push_back({label, x, y, w, h});
  };
  caption("RoomCaption", "Room:", 196, 80, 49, 25, Qt::AlignLeft);
  caption("NibbetPosCaption", "Nibbet Pos:", 244, 80, 65, 25, Qt::AlignRight);
  for (Label* label : {&panel.sRoom, &panel.sNibbetPos}) labels_.push_back(new LabelView(*label, strip_, mirroring));

  auto picture = [this](PictureView* view, const char* name, int x, int y) {
    view->setObjectName(QString::fromUtf8(name));
    pictures_.emplace_back(view, QPoint(x, y));
    return view;
  };
  picture(new PictureView(panel.picNibbetLife, this, mirroring), "picNibbetLife", 7, 4);
  picture(new PictureView(panel.BombIcon.get(), this), "BombIcon", 40, 7);
  picture(new PictureView(panel.KeyIcon.get(), this), "KeyIcon", 40, 28);
  portrait_ = picture(new PictureView(panel.HeroPortrait.get(), this), "Image1", 276, 3);

  // Creation order is stacking order: the red message lies on its white
  // shadow.
  for (Label* label : {&panel.sbomb, &panel.skey, &panel.labMagic, &panel.labShadow, &panel.labText})
    labels_.push_back(new LabelView(*label, this, mirroring));
  if (sound) tools_ = new DeveloperTools(*sound, this);
  // Until this first call the captions have neither font nor place.
  Fit(StatusPanel::WindowHeight, 1);
}

void StatusPanelView::Fit(int clientHeight, int zoom) {
  zoom = std::max(1, zoom);
  // A client area 400 high leaves 79 for the panel; one that ends above Top leaves 0, not a
  // negative height.
  const int height = std::max(0, clientHeight - Top);
  setGeometry(Left * zoom, Top * zoom, Width * zoom, height * zoom);
  strip_->setGeometry(0, 0, Width * zoom, height * zoom);
  strip_->setVisible(clientHeight >= StatusPanel::DeveloperWindowHeight);
  const QFont font = GameFont(CaptionStyle.FontName, CaptionStyle.FontSize, CaptionStyle.Bold, zoom);
  for (const Caption& c : captions_) {
    c.Label->setFont(font);
    c.Label->setGeometry(c.X * zoom, c.Y * zoom, c.W * zoom, c.H * zoom);
  }
  for (auto& [view, at] : pictures_) view->Place(at.x(), at.y(), zoom);
  for (LabelView* label : labels_) label->SetZoom(zoom);
  if (tools_) {
    tools_->setGeometry(0, 0, Width * zoom, height * zoom);
    tools_->Fit(zoom);
    // isVisibleTo tells whether the strip would show once the panel does. Plain isVisible would be
    // false while the panel itself is still hidden, as it is during the constructor's Fit.
    tools_->setVisible(strip_->isVisibleTo(this));
    // This puts the tools under the strip as well, which lets the mouse through to them.
    tools_->lower();  // under the panel's own pictures and labels
  }
}

}  // namespace nibbet
