/*
 * Paints into images in memory and saves them as PNG files. The client area is built afresh for
 * each picture, fitted to the game window's size and zoom, then rendered. The contact sheet is
 * made in two passes: the first places every picture and its name, the second draws them, because
 * the sheet's height is known only once the last row is laid out.
 */
#include "qt/Screenshot.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "game/frmMain.h"
#include "gfx/Assets.h"
#include "qt/ClientArea.h"
#include "qt/EditorWindow.h"
#include "qt/QtText.h"

namespace nibbet {

QImage ClientAreaImage(frmMain& game) {
  ClientArea client(game, nullptr, Mirroring::Once);
  client.Fit(game.Window.ClientWidth, game.Window.ClientHeight, game.Window.Zoom);
  QImage image(client.size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels; black covers whatever the widgets leave unpainted.
  image.fill(Qt::black);
  client.render(&image);
  return image;
}

bool SaveClientArea(frmMain& game, const std::string& path) {
  const QImage image = ClientAreaImage(game);
  return !image.isNull() && image.save(ToQt(path), "PNG");
}

bool SaveShownWindow(frmMain& game, const std::string& path) {
  // Editor is dereferenced below only once Editing() has said yes.
  if (!game.Editing()) return SaveClientArea(game, path);
  const QImage image = EditorClientImage(*game.Editor);
  return !image.isNull() && image.save(ToQt(path), "PNG");
}

namespace {

// The mask the sprite bank draws a sprite with, or "" for a picture that is
// drawn without one. One mask serves every frame of the bowling ball.
QImage ToQImage(const Image& picture) {
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  // Pixels holds its rows back to back, so in a picture 10 wide row 3 starts at pixel 30. The
  // destination row comes from scanLine(), which knows QImage's own layout.
  for (int y = 0; y < picture.Height; ++y)
    std::copy_n(picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width, picture.Width,
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  return image;
}

}  // namespace

QImage ContactSheet(const AssetLibrary& library) {
  constexpr int Zoom = 2, Gap = 12, SheetWidth = 1400;
  std::vector<std::string> names;
  for (const std::string& name : library.DrawnNames()) {
    names.push_back(name);
    // A mask shared by several sprites is listed again after each of them.
    if (const std::string mask = library.MaskOf(name); !mask.empty()) names.push_back(mask);
  }
  for (const char* name : {"Dark", "picFake", "Palette"}) names.emplace_back(name);

  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  struct Cell {
    QString Name;
    QImage Picture;
    QRect At;  // the picture's place on the sheet
    int Left, Width;  // the cell's, as wide as the wider of picture and name
  };
  std::vector<Cell> cells;
  int x = Gap, y = Gap, rowHeight = 0;
  for (const std::string& name : names) {
    const auto picture = library.Picture(name);
    if (!picture) continue;
    Cell cell{ToQt(name), ToQImage(*picture), {}, 0, 0};
    const QSize size = cell.Picture.size() * Zoom;
    cell.Width = std::max(size.width(), metrics.horizontalAdvance(cell.Name));
    // Cells 400 wide start at 12, 424 and 836; a fourth at 1248 would end at 1648, past 1388, so
    // it opens a new row. The x > Gap test keeps a cell too wide for any row from leaving an empty
    // row above it.
    if (x > Gap && x + cell.Width > SheetWidth - Gap) {
      x = Gap;
      y += rowHeight + Gap;
      rowHeight = 0;
    }
    cell.Left = x;
    cell.At = QRect(QPoint(x + (cell.Width - size.width()) / 2, y), size);
    // The 2 is the space between picture and name. It matches the + 3 in the label's top below,
    // since QRect::bottom() is the last row inside the picture.
    rowHeight = std::max(rowHeight, size.height() + 2 + metrics.height());
    x += cell.Width + Gap;
    cells.push_back(std::move(cell));
  }
  // y is still the top of the last row, so that row's height is added here.
  QImage sheet(SheetWidth, y + rowHeight + Gap, QImage::Format_RGB32);
  sheet.fill(QColor(64, 64, 64));
  QPainter painter(&sheet);
  painter.setFont(font);
  painter.setPen(QColor(230, 230, 230));
  for (const Cell& cell : cells) {
    // Whole-number scaling without smoothing keeps every pixel square.
    painter.drawImage(cell.At.topLeft(), cell.Picture.scaled(cell.At.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QRect label(cell.Left, cell.At.bottom() + 3, cell.Width, metrics.height());
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, cell.Name);
  }
  return sheet;
}

}  // namespace nibbet
