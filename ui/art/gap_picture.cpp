#include "ui/art/gap_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/art/base_font.h"

namespace rollcoater {

namespace {

// Geometry of the schematic in picture pixels; y grows downwards and angles
// are measured from +x towards +y, so a growing angle turns clockwise on screen.
constexpr double Cx = 140;           // line of centres
constexpr double Ym = 166;           // middle of the gap
constexpr double HalfH0 = 8;         // half the minimum gap
constexpr double Radius2 = 112;      // roll 2, above
constexpr double Radius1 = 124;      // roll 1, below
constexpr double C2y = Ym - HalfH0 - Radius2;
constexpr double C1y = Ym + HalfH0 + Radius1;
constexpr double PosX2 = 82;         // upstream end of the liquid in the gap
constexpr double PosX1 = 172;        // downstream end, where the film splits
constexpr double FilmF = 6;          // film brought in on roll 1
constexpr double FilmP = 5;          // film carried away on roll 2
constexpr double FilmR = 4;          // film carried over on roll 1
constexpr double MeniscusDepth = 7;  // how far a meniscus curves back at the rolls

const QColor Background = QColor::fromRgb(PictureBackground);
const QColor Ink = QColor::fromRgb(PictureInk);
const QColor Liquid = QColor::fromRgb(PictureLiquid);
const QColor White = QColor::fromRgb(PictureWhite);

double Square(double v) { return v * v; }
double Degrees(double deg) { return deg * std::numbers::pi / 180.0; }

// Lower surface of roll 2 and upper surface of roll 1 at x.
double Roll2Y(double x) { return C2y + std::sqrt(std::max(0.0, Square(Radius2) - Square(x - Cx))); }
double Roll1Y(double x) { return C1y - std::sqrt(std::max(0.0, Square(Radius1) - Square(x - Cx))); }

QPointF OnCircle(double cy, double radius, double deg) {
  return {Cx + radius * std::cos(Degrees(deg)), cy + radius * std::sin(Degrees(deg))};
}

// x of a meniscus at height y: it spans the gap at x0 between the film surfaces
// and bends by MeniscusDepth towards `side` where it meets them.
double MeniscusX(double x0, double filmTop, double filmBottom, double y, double side) {
  const double top = Roll2Y(x0) + filmTop;
  const double bottom = Roll1Y(x0) - filmBottom;
  const double t = std::clamp((2 * y - top - bottom) / (bottom - top), -1.0, 1.0);
  return x0 + side * MeniscusDepth * t * t;
}

// x of the film-split meniscus at height y: it leaves roll 2 at X1 and curves
// down and out to the surface of the film that roll 1 carries over.
double SplitMeniscusX(double y) {
  const double top = Roll2Y(PosX1);
  const double bottom = Roll1Y(PosX1) - FilmR;
  const double s = std::clamp((y - top) / (bottom - top), 0.0, 1.0);
  return PosX1 + 2 * MeniscusDepth * s * s;
}

bool IsLiquid(double x, double y) {
  const double d2 = std::hypot(x - Cx, y - C2y);
  const double d1 = std::hypot(x - Cx, y - C1y);
  if (d2 < Radius2 - 0.5 || d1 < Radius1 - 0.5) return false;  // inside a roll
  const bool filmOn1 = d1 <= Radius1 + (x < PosX2 ? FilmF : FilmR);
  const bool filmOn2 = d2 <= Radius2 + FilmP && y > C2y;
  if (x < PosX2) return filmOn1 || filmOn2;
  if (x > PosX1) return filmOn1 || (y > Roll2Y(x) && x <= SplitMeniscusX(y));
  return x >= MeniscusX(PosX2, FilmP, FilmF, y, -1) || filmOn1 || filmOn2;
}

// Each device pixel of the shown part is liquid when the picture point of its
// centre is; at a ratio of 1 that point is the pixel's own position.
void FillLiquid(QImage& image, qreal ratio) {
  const int width = int(std::ceil(GapPictureShownWidth * ratio));
  const int height = int(std::ceil(GapPictureShownHeight * ratio));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (IsLiquid((x + 0.5) / ratio - 0.5, (y + 0.5) / ratio - 0.5))
        image.setPixel(x, y, PictureLiquid);
}

// Solid triangle with its tip at `tip`, pointing along `direction`.
void DrawArrowHead(QPainter& p, QPointF tip, QPointF direction, double length = 6, double half = 2.5) {
  const double norm = std::hypot(direction.x(), direction.y());
  const QPointF u = direction / norm;
  const QPointF n(-u.y(), u.x());
  const QPointF base = tip - u * length;
  p.setBrush(Ink);
  p.drawPolygon(QPolygonF{tip, base + n * half, base - n * half});
  p.setBrush(Qt::NoBrush);
}

// Dimension between a and b with arrowheads inside, pointing at a and b.
void DrawDimension(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  DrawArrowHead(p, a, a - b, 4, 2);
  DrawArrowHead(p, b, b - a, 4, 2);
}

// Dimension of a narrow gap: arrowheads outside, pointing in at a and b.
void DrawNarrowDimension(QPainter& p, QPointF a, QPointF b, double tail) {
  const QPointF u = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
  p.drawLine(a - u * tail, b + u * tail);
  DrawArrowHead(p, a, u, 4, 2);
  DrawArrowHead(p, b, -u, 4, 2);
}

// A line broken in its middle by a zig-zag, the sign of a shortened length.
void DrawBrokenLine(QPainter& p, QPointF from, QPointF to) {
  const QPointF d = to - from;
  const QPointF u = d / std::hypot(d.x(), d.y());
  const QPointF n(-u.y(), u.x());
  const QPointF m = from + d * 0.5;
  p.drawPolyline(QPolygonF{from, m - u * 5, m - u * 2 + n * 4, m + u * 2 - n * 4, m + u * 5, to});
}

// Arc around (Cx, cy) from one angle to another, arrowhead at the second.
void DrawArcArrow(QPainter& p, double cy, double radius, double fromDeg, double toDeg) {
  QPolygonF arc;
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) arc << OnCircle(cy, radius, fromDeg + (toDeg - fromDeg) * i / steps);
  p.drawPolyline(arc);
  const double sign = toDeg > fromDeg ? 1 : -1;
  const QPointF tangent(-std::sin(Degrees(toDeg)) * sign, std::cos(Degrees(toDeg)) * sign);
  DrawArrowHead(p, arc.last() + tangent * 3, tangent, 8, 3.5);
}

QFont PictureFont(int pixelSize, bool italic) {
  QFont font = BaseFont(pixelSize);
  font.setStretch(QFont::Unstretched);  // the picture has room; keep the letters crisp
  font.setItalic(italic);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// A symbol such as H0: an italic capital and its smaller subscript, with the
// top-left corner of the capital's cell at `at`. With `clear` the lines
// under it are wiped out first.
void DrawSymbol(QPainter& p, QPoint at, const QString& letter, const QString& subscript,
                bool clear = false) {
  const QFont capital = PictureFont(14, true);
  const QFont small = PictureFont(10, true);
  const QFontMetrics cm(capital);
  if (clear) {
    const int w = cm.horizontalAdvance(letter) + QFontMetrics(small).horizontalAdvance(subscript);
    p.fillRect(QRect(at.x() - 1, at.y() + 1, w + 3, cm.ascent() + 3), Background);
  }
  p.setFont(capital);
  p.drawText(at + QPoint(0, cm.ascent()), letter);
  const int width = cm.horizontalAdvance(letter);
  p.setFont(small);
  p.drawText(at + QPoint(width, cm.ascent() + 3), subscript);
}

void DrawRollsAndCentreLines(QPainter& p) {
  p.setPen(QPen(Ink, 1));
  p.drawEllipse(QPointF(Cx, C2y), Radius2, Radius2);
  p.drawEllipse(QPointF(Cx, C1y), Radius1, Radius1);
  QPen dashDot(Ink, 1);
  dashDot.setDashPattern({12, 3, 2, 3});
  p.setPen(dashDot);
  p.drawLine(QPointF(Cx, 4), QPointF(Cx, 321));
  p.drawLine(QPointF(6, Ym), QPointF(264, Ym));
  p.setPen(QPen(Ink, 1));
}

void DrawRadii(QPainter& p) {
  const QPointF c2(Cx, C2y);
  DrawBrokenLine(p, c2, OnCircle(C2y, Radius2, 166));
  DrawSymbol(p, QPoint(72, 38), "R", "2");
  const QPointF c1(Cx, C1y);
  DrawBrokenLine(p, c1, OnCircle(C1y, Radius1, 300));
  DrawSymbol(p, QPoint(186, 240), "R", "1");
}

// Roll 2 turns so that its surface runs to the left through the gap, roll 1
// so that its surface runs to the right.
void DrawRotations(QPainter& p) {
  DrawArcArrow(p, C2y, Radius2 - 14, 38, 68);
  DrawSymbol(p, QPoint(182, 98), "U", "2");
  DrawArcArrow(p, C1y, Radius1 - 14, 208, 234);
  DrawSymbol(p, QPoint(64, 228), "U", "1");
}

void DrawFilmThickness(QPainter& p, double cy, double radius, double film, double deg,
                       QPoint label, const QString& sub) {
  const QPointF inner = OnCircle(cy, radius, deg);
  const QPointF outer = OnCircle(cy, radius + film, deg);
  DrawNarrowDimension(p, inner, outer, 7);
  DrawSymbol(p, label, "H", sub);
}

void DrawFilms(QPainter& p) {
  DrawFilmThickness(p, C1y, Radius1, FilmF, 200, QPoint(4, 228), "f");
  DrawFilmThickness(p, C2y, Radius2, FilmP, 148, QPoint(8, 100), "p");
  DrawFilmThickness(p, C1y, Radius1, FilmR, 318, QPoint(240, 190), "r");
}

void DrawGapHeights(QPainter& p) {
  DrawNarrowDimension(p, QPointF(Cx, Roll2Y(Cx)), QPointF(Cx, Roll1Y(Cx)), 9);
  DrawSymbol(p, QPoint(int(Cx) + 4, int(Roll1Y(Cx)) + 2), "H", "0");
  const double x2 = PosX2 + 5;
  DrawDimension(p, QPointF(x2, Roll2Y(x2)), QPointF(x2, Roll1Y(x2)));
  DrawSymbol(p, QPoint(int(x2) + 3, int(Ym) - 18), "H", "2");
  const double x1 = PosX1 - 3;
  DrawDimension(p, QPointF(x1, Roll2Y(x1)), QPointF(x1, Roll1Y(x1)));
  DrawSymbol(p, QPoint(int(PosX1) + 14, int(Ym) - 8), "H", "1", true);
}

// X2 and X1 below the gap, both measured from the line of centres.
void DrawPositions(QPainter& p) {
  const double y = 206;
  p.drawLine(QPointF(PosX2, Ym + 3), QPointF(PosX2, y + 4));
  p.drawLine(QPointF(PosX1, Roll1Y(PosX1) - FilmR + 1), QPointF(PosX1, y + 4));
  DrawDimension(p, QPointF(PosX2, y), QPointF(Cx, y));
  DrawDimension(p, QPointF(Cx, y), QPointF(PosX1, y));
  DrawSymbol(p, QPoint(102, int(y) + 2), "X", "2");
  DrawSymbol(p, QPoint(149, int(y) + 2), "X", "1");
}

void DrawStagnationPoint(QPainter& p) {
  const QFont font = PictureFont(12, false);
  p.setFont(font);
  const QString text = QStringLiteral("stagnation point");
  const QFontMetrics metrics(font);
  const QPoint at(int(Cx) - 4 - metrics.horizontalAdvance(text), 80);
  p.drawText(at + QPoint(0, metrics.ascent()), text);
  const QPointF point(PosX2, Ym);
  p.drawLine(QPointF(at.x() + 24, at.y() + 14), point + QPointF(-1, -3));
  // The point itself: a white dot ringed in black.
  p.setBrush(White);
  p.drawEllipse(point, 2, 2);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

TGapPictureLayout GapPictureLayout() {
  return {int(Cx), int(Ym), int(PosX2), int(PosX1)};
}

QImage DrawGapPicture(qreal ratio) {
  QImage image(int(std::ceil(GapPictureWidth * ratio)), int(std::ceil(GapPictureHeight * ratio)),
               QImage::Format_RGB888);
  image.fill(Background);
  FillLiquid(image, ratio);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);
  p.setClipRect(QRect(0, 0, GapPictureShownWidth, GapPictureShownHeight));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  DrawRollsAndCentreLines(p);
  DrawRadii(p);
  DrawRotations(p);
  DrawFilms(p);
  DrawGapHeights(p);
  DrawPositions(p);
  DrawStagnationPoint(p);
  return image;
}

}  // namespace rollcoater
