/*
 * Paints the program's pictures at run time with QPainter. toolbarIcon gives paintCommand a
 * transparent 16 x 15 pixmap, and paintCommand switches on the command id and draws that command's
 * figure from polygons, rectangles and paths. drawPage and drawArrow draw the shapes that several
 * commands share. The helpers change the caller's brush and pen as they go, so each figure sets
 * its own colours before it draws. productPicture paints one fixed 240 x 120 picture of a tilted
 * tag.
 */
#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>

#include "Commands.h"

namespace label {

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

// A sheet with its top right corner folded: the outline cuts that corner by 4 pixels each way, and
// the two lines draw the fold. The outline uses whatever pen the caller has set.
void drawPage(QPainter& p, int x, int y, int w, int h) {
  QPolygon page;
  page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

// A triangle pointing left or right, with an optional bar at its tip.
void drawArrow(QPainter& p, bool right, bool bar, int x0) {
  QPolygon tri;
  if (right)
    tri << QPoint(x0, 3) << QPoint(x0 + 6, 7) << QPoint(x0, 11);
  else
    tri << QPoint(x0 + 6, 3) << QPoint(x0, 7) << QPoint(x0 + 6, 11);
  p.setBrush(QColor(0, 0, 128));
  p.drawPolygon(tri);
  // The 2-pixel bar sits just past the tip: at x0 + 7 for a right arrow, whose tip is at x0 + 6,
  // and at x0 - 3 for a left one, whose tip is at x0. For example, the last-label arrow (x0 = 4)
  // covers x 4 to 12.
  if (bar) p.fillRect(right ? x0 + 7 : x0 - 3, 3, 2, 9, QColor(0, 0, 128));
}

// False for a command that has no picture.
bool paintCommand(QPainter& p, int id) {
  p.setPen(Qt::black);
  switch (id) {
    case ID_FILE_NEW: drawPage(p, 3, 1, 10, 13); break;
    case ID_FILE_OPEN: {
      p.setBrush(QColor(255, 255, 128));
      p.drawRect(1, 4, 12, 9);
      p.setBrush(QColor(192, 160, 0));
      QPolygon flap;
      flap << QPoint(1, 13) << QPoint(4, 7) << QPoint(15, 7) << QPoint(13, 13);
      p.drawPolygon(flap);
      break;
    }
    case ID_FILE_SAVE:
      p.setBrush(QColor(0, 0, 128));
      p.drawRect(1, 1, 13, 13);
      p.fillRect(4, 2, 8, 5, Qt::white);
      p.fillRect(5, 10, 6, 4, QColor(192, 192, 192));
      break;
    case ID_FILE_PRINT:
      drawPage(p, 4, 0, 8, 6);
      p.setBrush(QColor(192, 192, 192));
      p.drawRect(1, 6, 14, 6);
      p.fillRect(12, 8, 2, 1, Qt::green);
      break;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: {
      // A curved arrow turning back (undo) or forward (redo).
      const bool back = id == ID_EDIT_UNDO;
      QPainterPath bow;
      // Redo mirrors undo about x = 7.5: each x of one is 15 minus the matching x of the other (13
      // and 2, 6 and 9, 4 and 11).
      bow.moveTo(back ? 13 : 2, 12);
      bow.cubicTo(back ? 13 : 2, 4, back ? 6 : 9, 3, back ? 4 : 11, 6);
      p.setPen(QPen(QColor(0, 0, 128), 2));
      p.setBrush(Qt::NoBrush);
      p.drawPath(bow);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 128));
      QPolygon head;
      if (back)
        head << QPoint(1, 3) << QPoint(7, 5) << QPoint(2, 10);
      else
        head << QPoint(14, 3) << QPoint(8, 5) << QPoint(13, 10);
      p.drawPolygon(head);
      break;
    }
    // The x0 values shift each arrow so that its triangle and bar together sit near the middle of
    // the 16-pixel width.
    case ID_ETIKETTE_ERSTE: drawArrow(p, false, true, 6); break;
    case ID_ETIKETTE_ZURUECK: drawArrow(p, false, false, 5); break;
    case ID_ETIKETTE_WEITER: drawArrow(p, true, false, 5); break;
    case ID_ETIKETTE_LETZTE: drawArrow(p, true, true, 4); break;
    case ID_SUCHEN:
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(1, 1, 8, 8);
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(8, 8, 13, 13);
      break;
    case ID_ETIKETTE_AUSSCHNEIDEN:
      p.drawLine(4, 1, 10, 9);
      p.drawLine(11, 1, 5, 9);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(1, 9, 4, 4);
      p.drawEllipse(10, 9, 4, 4);
      break;
    case ID_ETIKETTE_EINFUEGEN:
      p.setBrush(QColor(192, 128, 64));
      p.drawRect(2, 2, 10, 12);
      p.fillRect(5, 1, 4, 3, QColor(128, 128, 128));
      drawPage(p, 7, 6, 7, 8);
      break;
    case ID_ETIKETTE_KOPIEREN:
      drawPage(p, 1, 1, 8, 9);
      drawPage(p, 6, 5, 8, 9);
      break;
    default: return false;
  }
  return true;
}

}  // namespace

QIcon toolbarIcon(int commandId) {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const bool drawn = paintCommand(p, commandId);
  p.end();
  // A blank icon would stand in for the text of a command on the menu bar.
  return drawn ? QIcon(pixmap) : QIcon();
}

QPixmap productPicture() {
  QPixmap pixmap(240, 120);
  pixmap.fill(QColor(0, 0, 128));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A price tag with its hole, tilted a little.
  p.translate(120, 60);
  p.rotate(-8);
  QPainterPath tag;
  tag.moveTo(-90, -35);
  tag.lineTo(60, -35);
  tag.lineTo(95, 0);
  tag.lineTo(60, 35);
  tag.lineTo(-90, 35);
  tag.closeSubpath();
  // The hole is a second subpath of the same path. With the path's default odd-even fill it stays
  // unfilled, yet its outline is stroked with the tag's.
  tag.addEllipse(QPointF(68, 0), 6, 6);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 136));
  p.drawPath(tag);
  QFont font("Arial");
  font.setPixelSize(26);
  font.setBold(true);
  p.setFont(font);
  // The text box spans the tag's body from x -88 to 60, left of the hole at 68.
  p.drawText(QRect(-88, -32, 148, 64), Qt::AlignCenter, QStringLiteral("Tavik Sorvia"));
  return pixmap;
}

}  // namespace label
