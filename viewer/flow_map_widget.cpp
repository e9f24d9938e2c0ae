#include "viewer/flow_map_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "report/number_text.h"

namespace rollcoater {
namespace {

constexpr int StreamlineCount = 14;

// Tick values 1, 2 or 5 times a power of ten, about `count` of them over [lo, hi].
std::vector<double> Ticks(double lo, double hi, int count) {
  std::vector<double> t;
  if (!(hi > lo)) return t;
  const double raw = (hi - lo) / count;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double step = raw / p < 1.5 ? p : raw / p < 3.5 ? 2 * p : raw / p < 7.5 ? 5 * p : 10 * p;
  for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step)
    t.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  return t;
}

// Ticks of one step length with as many decimals as the step needs.
QString TickText(double v, double step) {
  const int d = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  return QString::fromStdString(FormatFixed(v, 18, d, '.'));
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
// gap and gradient interpolated once per column.
QImage FieldImage(const TFlowMapField& f, const QRectF& plot, qreal ratio) {
  const int w = std::max(1, static_cast<int>(std::lround(plot.width() * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(plot.height() * ratio)));
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  const double scale = 1.0 / f.UMaxAbs();
  for (int i = 0; i < w; ++i) {
    const double x = f.XMin() + (i + 0.5) / w * (f.XMax() - f.XMin());
    const double gap = f.GapAt(x), dp = f.GradientAt(x);
    for (int j = h - 1; j >= 0; --j) {  // from roll 1 upwards to the surface of roll 2
      const double y = (h - j - 0.5) / h * f.HMax();
      if (y > gap) break;
      reinterpret_cast<QRgb*>(img.scanLine(j))[i] = ColourOf(f.ProfileVelocity(gap, dp, y) * scale);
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
  const qreal left = fm.horizontalAdvance(QStringLiteral("-0.000")) + line * 1.6;
  const qreal right = barWidth + fm.horizontalAdvance(QStringLiteral("-00.0")) + line * 2.2;
  const QRectF plot(band.left() + left, band.top() + line * 1.4, band.width() - left - right,
                    band.height() - line * 3.8);
  if (plot.width() < 20 || plot.height() < 20) return;

  p.setPen(m.Colour);
  p.drawText(QRectF(band.left(), band.top(), band.width(), line * 1.3), Qt::AlignHCenter | Qt::AlignVCenter,
             m.Title);

  auto toScreen = [&](double x, double y) {
    return QPointF(plot.left() + (x - f.XMin()) / (f.XMax() - f.XMin()) * plot.width(),
                   plot.bottom() - y / f.HMax() * plot.height());
  };
  p.drawImage(plot, FieldImage(f, plot, ratio));

  // Streamlines, then the line where the flow turns back, then the roll surfaces.
  auto drawSegments = [&](const std::vector<TSegment>& segs, const QPen& pen) {
    QPainterPath path;
    for (const TSegment& s : segs) {
      path.moveTo(toScreen(s.a.x, s.a.y));
      path.lineTo(toScreen(s.b.x, s.b.y));
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  };
  drawSegments(m.Streamlines, QPen(QColor(60, 60, 60), 0.8));
  drawSegments(m.ZeroLine, QPen(Qt::black, 1.6, Qt::DashLine));
  QPainterPath roll2;
  const int steps = std::max(2, static_cast<int>(plot.width()));
  for (int i = 0; i <= steps; ++i) {
    const double x = f.XMin() + (f.XMax() - f.XMin()) * i / steps;
    const QPointF q = toScreen(x, f.GapAt(x));
    if (i == 0) roll2.moveTo(q);
    else roll2.lineTo(q);
  }
  p.setPen(QPen(Qt::black, 1.5));
  p.drawPath(roll2);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setPen(QPen(Qt::gray, 1));
  p.drawRect(plot);

  // Axes: x to scale, y magnified to the largest gap.
  p.setPen(Qt::black);
  const auto xt = Ticks(f.XMin(), f.XMax(), 8);
  for (double x : xt) {
    const QPointF q = toScreen(x, 0);
    p.drawLine(q, q + QPointF(0, 4));
    p.drawText(QRectF(q.x() - 40, q.y() + 4, 80, line), Qt::AlignHCenter | Qt::AlignTop, TickText(x, Step(xt)));
  }
  p.drawText(QRectF(plot.left(), plot.bottom() + line * 1.2, plot.width(), line), Qt::AlignHCenter,
             QObject::tr("x (cm); dashed: u = 0"));
  const auto yt = Ticks(0, f.HMax(), 4);
  for (double y : yt) {
    const QPointF q = toScreen(f.XMin(), y);
    p.drawLine(q, q - QPointF(4, 0));
    p.drawText(QRectF(band.left(), q.y() - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter,
               TickText(y, Step(yt)));
  }
  p.save();
  p.translate(band.left() + line * 0.1, plot.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignHCenter | Qt::AlignTop,
             QObject::tr("y (cm)"));
  p.restore();

  // Colour bar from -|u|max to +|u|max.
  const QRectF bar(plot.right() + line * 0.8, plot.top(), barWidth, plot.height());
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
  const auto ut = Ticks(-um, um, 4);
  for (double u : ut) {
    const qreal yy = bar.bottom() - (u + um) / (2 * um) * bar.height();
    p.drawLine(QPointF(bar.right(), yy), QPointF(bar.right() + 3, yy));
    p.drawText(QRectF(bar.right() + 5, yy - line / 2, right, line), Qt::AlignLeft | Qt::AlignVCenter,
               TickText(u, Step(ut)));
  }
  p.drawText(QRectF(bar.left() - line, plot.top() - line * 1.3, right + line, line), Qt::AlignLeft | Qt::AlignVCenter,
             QObject::tr("u (cm/s)"));
}

}  // namespace

std::vector<TFlowMap> FlowMapsOf(const std::vector<TOpenFile>& files) {
  std::vector<TFlowMap> maps;
  for (const TOpenFile& f : files) {
    if (!f.Data || f.Data->Rows() == 0) continue;
    TFlowMap m;
    m.Title = QObject::tr("Flow in the gap: %1").arg(f.Name());
    m.Colour = f.Greyed() ? QColor(Qt::gray) : f.Colour.darker(120);
    m.Field = std::make_shared<const TFlowMapField>(*f.Data);
    m.Streamlines = m.Field->Streamlines(StreamlineCount);
    m.ZeroLine = m.Field->ZeroVelocityLine();
    maps.push_back(std::move(m));
  }
  return maps;
}

void PaintFlowMaps(QPainter& p, const QRectF& area, const std::vector<TFlowMap>& maps, qreal pixelRatio) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  if (maps.empty()) {
    p.setPen(Qt::gray);
    p.drawText(area, Qt::AlignCenter, QObject::tr("Flow in the gap: no complete file open"));
  }
  const qreal h = area.height() / static_cast<qreal>(std::max<std::size_t>(1, maps.size()));
  for (std::size_t i = 0; i < maps.size(); ++i)
    PaintOne(p, QRectF(area.left(), area.top() + h * static_cast<qreal>(i), area.width(), h), maps[i], pixelRatio);
  p.restore();
}

TFlowMapWidget::TFlowMapWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 220);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFlowMapWidget::SetFiles(const std::vector<TOpenFile>& files) {
  maps_ = FlowMapsOf(files);
  update();
}

void TFlowMapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The colour field follows the device's pixels: sharp at any scale factor.
  PaintFlowMaps(p, rect(), maps_, std::max(devicePixelRatioF(), renderRatio_));
}

}  // namespace rollcoater
