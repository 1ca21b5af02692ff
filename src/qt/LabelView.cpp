/*
 * Copies a label model's state into a QLabel and draws a cue triangle over the text. Construction,
 * a zoom change and, for a following view, each model change all lead to Sync, which rewrites the
 * whole widget from the model. Painting reads the cue flag and text colour straight from the
 * model, so the model must outlive the view.
 */
#include "qt/LabelView.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <map>

#include "qt/QtText.h"

namespace nibbet {

namespace {

QString InstalledFamily(const std::string& family) {
  // Each family is looked up once and the answer kept for the whole run, so a font installed later
  // is not noticed.
  static std::map<std::string, QString> chosen;
  auto it = chosen.find(family);
  if (it == chosen.end()) {
    const QString wanted = ToQt(family);
    // The stand-ins the set-up installs: Liberation Sans for Arial, Comic
    // Neue for Comic Sans MS (and anything else).
    const QString standIn = wanted.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Liberation Sans")
                                : QStringLiteral("Comic Neue");
    it = chosen.emplace(family, QFontDatabase::hasFamily(wanted) ? wanted : standIn).first;
  }
  return it->second;
}

}  // namespace

Qt::Alignment AcrossAlignment(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::Right: return Qt::AlignRight;
    case TextAlign::Left: break;
  }
  return Qt::AlignLeft;
}

QFont GameFont(const std::string& family, double points, bool bold, int zoom) {
  QFont font(InstalledFamily(family));
  // Rounding comes before zooming, so a zoomed font is an exact multiple of the unzoomed one: 10
  // points give 13 pixels, and 39 at zoom 3, not 40.
  font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)) * std::max(1, zoom));
  font.setBold(bold);
  return font;
}

LabelView::LabelView(Label& model, QWidget* parent, Mirroring mirroring)
    : QLabel(parent), model_(model), following_(mirroring == Mirroring::Follow) {
  setTextFormat(Qt::PlainText);
  setObjectName(ToQt(model.Name));
  if (following_) model_.OnChanged = [this] { Sync(); };
  Sync();
}

LabelView::~LabelView() {
  // Only a following view set the hook; clearing it from a show-once view would cut off another
  // view of the same model.
  if (following_) model_.OnChanged = nullptr;
}

void LabelView::SetZoom(int zoom) {
  zoom = std::max(1, zoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Sync();
}

void LabelView::Sync() {
  setText(DisplayText(model_.Caption));
  setWordWrap(model_.WordWrap);
  setAlignment(AcrossAlignment(model_.Align) | Qt::AlignTop);
  setFont(GameFont(model_.FontName, model_.FontSize, model_.Bold, zoom_));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ToQtColor(model_.ForeColor));
  colours.setColor(QPalette::Window, ToQtColor(model_.BackColor));
  setPalette(colours);
  setAutoFillBackground(!model_.Transparent);
  // A label without a height of its own is as high as its wrapped text.
  const int width = model_.Width * zoom_;
  int height = model_.Height * zoom_;
  // Both measurements depend on the text, wrapping and font set above, so they must come after
  // them. The font is already zoomed, so the result is not multiplied again.
  if (height <= 0) height = model_.WordWrap ? heightForWidth(width) : sizeHint().height();
  setGeometry(model_.Left * zoom_, model_.Top * zoom_, width, height);
  setVisible(model_.Visible);
  update();  // the marker may have changed while the text did not
}

void LabelView::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!model_.Cue || text().isEmpty()) return;
  // A small triangle pointing down after the last line of the text.
  const QFontMetrics metrics(font());
  // Measures with the label's own alignment and wrapping, so the rectangle matches where the text
  // was drawn.
  const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
  const QRect used = metrics.boundingRect(contentsRect(), flags, text());
  const int side = std::max(4, metrics.ascent() / 2);
  // With an ascent of 13 the side is 6 and the triangle starts 4 pixels past the text; in a tight
  // label it is held inside the right edge and may overlap the text.
  const int x = std::min(used.right() + side / 2 + 1, width() - side - 1);
  const int y = used.bottom() - metrics.descent() - side;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQtColor(model_.ForeColor));
  const QPointF corners[] = {{double(x), double(y)}, {double(x + side), double(y)}, {x + side / 2.0, double(y + side)}};
  painter.drawPolygon(corners, 3);
}

}  // namespace nibbet
