#include "viewer/flow_map_paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "report/number_text.h"
#include "viewer/curve_points.h"
#include "viewer/figure_text.h"

namespace rollcoater {
namespace {

// Nice tick values inside [lo, hi], at most `count` of them.
std::vector<double> Ticks(double lo, double hi, int count) {
  std::vector<double> t;
  if (!(hi > lo)) return t;
  const TNiceAxis a = NiceAxis(lo, hi, count + 1);  // its outer ends may fall outside
  for (double v : TickValues(a))
    if (v >= lo - a.Step * 1e-9 && v <= hi + a.Step * 1e-9) t.push_back(v);
  return t;
}

// Ticks of one step length with as many decimals as the step needs.
QString TickText(double v, double step) {
  return QString::fromStdString(FormatFixed(v, 18, StepDecimals(step, 6), '.'));
}

double Step(const std::vector<double>& t) { return t.size() > 1 ? t[1] - t[0] : 1.0; }

// The colour map in steps far finer than a colour's own.
QRgb ColourOf(double t) {
  static const std::array<QRgb, 2049> table = [] {
    std::array<QRgb, 2049> a{};
    for (std::size_t k = 0; k < a.size(); ++k) {
      const TRgb c = DivergingColour(static_cast<double>(k) / 1024.0 - 1.0);
      a[k] = qRgb(c.r, c.g, c.b);
    }
    return a;
  }();
  t = std::clamp(std::isnan(t) ? 0.0 : t, -1.0, 1.0);
  return table[static_cast<std::size_t>(std::lround((t + 1.0) * 1024.0))];
}

// The velocity colours of the liquid, one image pixel per device pixel; the
// profile found once per column.
QImage FieldImage(const TFlowMapField& f, const QRectF& plot, qreal ratio) {
  const int w = std::max(1, static_cast<int>(std::lround(plot.width() * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(plot.height() * ratio)));
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  const double scale = 1.0 / f.UMaxAbs();
  for (int i = 0; i < w; ++i) {
    const double x = f.XMin() + (i + 0.5) / w * (f.XMax() - f.XMin());
    const TFlowMapField::TProfile profile = f.ProfileAt(x);
    for (int j = h - 1; j >= 0; --j) {  // from roll 1 upwards to the surface of roll 2
      const double y = (h - j - 0.5) / h * f.HMax();
      if (y > profile.H) break;
      reinterpret_cast<QRgb*>(img.scanLine(j))[i] = ColourOf(f.Velocity(profile, y) * scale);
    }
  }
  img.setDevicePixelRatio(ratio);
  return img;
}

void PaintOne(QPainter& p, const QRectF& band, const TFlowMap& m, qreal ratio) {
  const TFlowMapField& f = *m.Field;
  const QFontMetricsF fm(p.font());
  const qreal line = fm.height();
  const qreal barWidth = 14;
  const qreal left = fm.horizontalAdvance(QStringLiteral("-0.000")) + line * 1.8;
  // Room for the colour bar's longest tick text (of a step of a tenth of |u|max).
  const double u10 = f.UMaxAbs() / 10;
  const qreal right = barWidth + line * 1.4 +
                      std::max(fm.horizontalAdvance(QStringLiteral("-000.0")),
                               fm.horizontalAdvance(TickText(-f.UMaxAbs(), u10 > 0 ? std::pow(10.0, std::floor(std::log10(u10))) : 1)));
  const QRectF plot(band.left() + left, band.top() + line * 2.8, band.width() - left - right,
                    band.height() - line * 5.2);
  if (plot.width() < 20 || plot.height() < 20) return;

  p.setPen(m.Colour);
  const QRectF title(band.left(), band.top(), band.width(), line * 1.3);
  // The whole title where it fits, else the entry's name alone: never a cut text.
  const QString name = m.Title.section(QStringLiteral(": "), 1);
  p.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter,
             fm.horizontalAdvance(m.Title) <= title.width() || name.isEmpty() ? m.Title : name);

  auto toScreen = [&](double x, double y) {
    return QPointF(plot.left() + (x - f.XMin()) / (f.XMax() - f.XMin()) * plot.width(),
                   plot.bottom() - y / f.HMax() * plot.height());
  };
  p.drawImage(plot, FieldImage(f, plot, ratio));

  // Streamlines, then the roll surfaces, then the line where the flow turns
  // back, dashed: a chain of points, so that the dash pattern runs along it.
  auto drawSegments = [&](const std::vector<TSegment>& segs, const QPen& pen) {
    // In pieces: the outline of a path of many thousands of segments (the
    // small loops of a noisy table) takes long to fill at once.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    std::size_t inPath = 0;
    for (const TSegment& s : segs) {
      path.moveTo(toScreen(s.a.x, s.a.y));
      path.lineTo(toScreen(s.b.x, s.b.y));
      if (++inPath == 512) {
        p.drawPath(path);
        path.clear();
        inPath = 0;
      }
    }
    p.drawPath(path);
  };
  // A chain on the screen with the points that matter at a tenth of a pixel:
  // a wide or dashed pen costs for every point.
  std::vector<double> sx, sy;
  auto addChain = [&](QPainterPath& path) {
    // Points within a tenth of a pixel of the one before go first: a noisy
    // table's chain has many to a pixel.
    std::size_t n = 0;
    for (std::size_t k = 0; k < sx.size(); ++k)
      if (n == 0 || k + 1 == sx.size() || std::hypot(sx[k] - sx[n - 1], sy[k] - sy[n - 1]) >= 0.1)
        sx[n] = sx[k], sy[n] = sy[k], ++n;
    sx.resize(n);
    sy.resize(n);
    const std::vector<std::size_t> kept = PointsWithin(sx, sy, 0.1);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const QPointF q(sx[kept[i]], sy[kept[i]]);
      if (i == 0) path.moveTo(q);
      else path.lineTo(q);
    }
    sx.clear();
    sy.clear();
  };
  // The chains of the segments; those within `least` pixels across (the
  // small loops round the noise of a table) are left out.
  auto chainsPath = [&](const std::vector<TSegment>& segs, double least = 0) {
    QPainterPath path;
    for (const std::vector<TPlanePoint>& chain : JoinSegments(segs)) {
      QRectF extent;
      for (const TPlanePoint& c : chain) {
        const QPointF q = toScreen(c.x, c.y);
        extent = extent.united(QRectF(q, QSizeF(1e-9, 1e-9)));
        sx.push_back(q.x());
        sy.push_back(q.y());
      }
      if (extent.width() < least && extent.height() < least) {
        sx.clear();
        sy.clear();
        continue;
      }
      addChain(path);
    }
    return path;
  };
  const int levels = std::clamp(static_cast<int>(plot.height() / StreamlineSpacing), 4, 40);
  const QPen streamPen(QColor(70, 70, 70, 150), 0.8);
  const std::vector<TSegment> streamlines = f.Streamlines(levels);
  // The lines of a noisy table's field wind many times around the plot:
  // noise that no drawing shows, and that takes long to draw. They are left out.
  const qreal around = 2 * (plot.width() + plot.height());
  bool noise = false;
  if (streamlines.size() > 20000) {
    const QPainterPath joined = chainsPath(streamlines, 1.0);
    noise = joined.length() > around * levels;
    if (!noise) {
      p.setPen(streamPen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(joined);
    }
  } else {
    drawSegments(streamlines, streamPen);
  }
  QPainterPath roll2;
  const int steps = std::max(2, static_cast<int>(plot.width() / 2));
  for (int i = 0; i <= steps; ++i) {
    const double x = f.XMin() + (f.XMax() - f.XMin()) * i / steps;
    const QPointF q = toScreen(x, f.GapAt(x));
    sx.push_back(q.x());
    sy.push_back(q.y());
  }
  addChain(roll2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawPath(roll2);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  const QPainterPath zero = chainsPath(f.ZeroVelocityLine());
  noise = noise || zero.length() > around * 4;
  if (!noise) {
    p.setPen(QPen(Qt::white, 3.2));
    p.drawPath(zero);
    QPen dashed(QColor(0, 0, 0), 1.6, Qt::CustomDashLine);
    dashed.setDashPattern({4, 3});
    p.setPen(dashed);
    p.drawPath(zero);
  }
  p.setPen(QPen(Qt::gray, 1));
  p.drawRect(plot);

  // Axes: x to scale with as many ticks as their texts leave room for, y magnified to the largest gap.
  p.setPen(Qt::black);
  const int xCount =
      std::clamp(static_cast<int>(plot.width() / (fm.horizontalAdvance(QStringLiteral("-00.0")) * 1.4)), 3, 10);
  const auto xt = Ticks(f.XMin(), f.XMax(), xCount);
  for (double x : xt) {
    const QPointF q = toScreen(x, 0);
    p.drawLine(q, q + QPointF(0, 4));
    p.drawText(QRectF(q.x() - 40, q.y() + 4, 80, line), Qt::AlignHCenter | Qt::AlignTop, TickText(x, Step(xt)));
  }
  const QRectF xTitle(band.left(), plot.bottom() + line * 1.3, band.width(), line * 1.2);
  // The whole caption where it fits, else its first half.
  const QString caption = noise ? QObject::tr("x (cm); lines left out: the table is noise at this scale")
                                : QObject::tr("x (cm); dashed: u = 0, where the flow turns back");
  const QString shortCaption = noise ? QObject::tr("x (cm); noise: no lines") : QObject::tr("x (cm); dashed: u = 0");
  p.drawText(xTitle, Qt::AlignHCenter, fm.horizontalAdvance(caption) <= xTitle.width() ? caption : shortCaption);
  const int yCount = std::clamp(static_cast<int>(plot.height() / (line * 2.5)), 2, 6);
  const auto yt = Ticks(0, f.HMax(), yCount);
  for (double y : yt) {
    const QPointF q = toScreen(f.XMin(), y);
    p.drawLine(q, q - QPointF(4, 0));
    p.drawText(QRectF(band.left(), q.y() - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter,
               TickText(y, Step(yt)));
  }
  p.save();
  p.translate(band.left(), plot.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line * 1.2), Qt::AlignHCenter | Qt::AlignTop,
             QObject::tr("y (cm)"));
  p.restore();

  // Colour bar from -|u|max to +|u|max.
  const QRectF bar(plot.right() + line * 0.6, plot.top(), barWidth, plot.height());
  QLinearGradient g(bar.bottomLeft(), bar.topLeft());
  for (int k = 0; k <= 20; ++k) {
    const TRgb c = DivergingColour(-1 + k / 10.0);
    g.setColorAt(k / 20.0, QColor(c.r, c.g, c.b));
  }
  p.fillRect(bar, g);
  p.setPen(Qt::gray);
  p.drawRect(bar);
  p.setPen(Qt::black);
  const double um = f.UMaxAbs();
  const int uCount = std::clamp(static_cast<int>(bar.height() / (line * 1.8)), 2, 8);
  const auto ut = Ticks(-um, um, uCount);
  for (double u : ut) {
    const qreal yy = bar.bottom() - (u + um) / (2 * um) * bar.height();
    p.drawLine(QPointF(bar.right(), yy), QPointF(bar.right() + 3, yy));
    p.drawText(QRectF(bar.right() + 5, yy - line / 2, right, line), Qt::AlignLeft | Qt::AlignVCenter,
               TickText(u, Step(ut)));
  }
  p.drawText(QRectF(band.right() - right * 2, plot.top() - line * 1.3, right * 2 - 2, line),
             Qt::AlignRight | Qt::AlignVCenter, QObject::tr("u (cm/s)"));
}

}  // namespace

TResultsData MapRows(const TResultsData& r) {
  if (r.Rows() <= MaxFlowMapRows) return r;
  TResultsData t = r;
  t.X.clear(), t.P.clear(), t.DP.clear(), t.H.clear(), t.U.clear();
  // Rows evenly spread over the table, the first and the last among them.
  for (std::size_t i = 0; i < ThinnedFlowMapRows; ++i) {
    const std::size_t k = i * (r.Rows() - 1) / (ThinnedFlowMapRows - 1);
    t.X.push_back(r.X[k]), t.P.push_back(r.P[k]), t.DP.push_back(r.DP[k]), t.H.push_back(r.H[k]);
    for (int m = 0; m < TableVelocityColumns; ++m) t.U.push_back(r.Velocity(k, m));
  }
  return t;
}

TFlowMap FlowMapOf(const TOpenFile& f, std::shared_ptr<const TFlowMapField> field) {
  TFlowMap m;
  m.Title = QObject::tr("Flow in the gap: %1").arg(f.Name());
  m.Colour = f.Greyed() ? QColor(Qt::gray) : f.Colour.darker(120);
  if (field) m.Field = std::move(field);
  else if (f.Data && f.Data->Rows() > 0) m.Field = std::make_shared<const TFlowMapField>(MapRows(*f.Data));
  return m;
}

void PaintFlowMap(QPainter& p, const QRectF& area, const TFlowMap& map, qreal pixelRatio) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  if (!map.Field) {
    p.setPen(Qt::gray);
    p.drawText(area, Qt::AlignCenter, QObject::tr("Flow in the gap: no complete file open"));
  } else {
    PaintOne(p, area, map, pixelRatio);
  }
  p.restore();
}

}  // namespace rollcoater
