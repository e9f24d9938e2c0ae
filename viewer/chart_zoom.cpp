// The chart view's zoom: the wheel about the pointer, Shift+drag into a box,
// the middle button pans, Home shows the whole chart.
#include <QKeyEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>
#include <limits>

#include "viewer/charts.h"

namespace rollcoater {

TZoomChartView::TZoomChartView(QWidget* parent) : QChartView(parent) {
  setFocusPolicy(Qt::ClickFocus);
  // One rectangle around what changed is drawn again: a change of values moves
  // every tick label, grid line and curve, and gathering their hundreds of
  // small rectangles into a region took longer than drawing the whole of it.
  setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
}

void TZoomChartView::wheelEvent(QWheelEvent* event) {
  QChart* c = chart();
  const QPointF at = c->mapFromScene(mapToScene(event->position().toPoint()));
  const QRectF plot = c->plotArea();
  if (!plot.contains(at) || event->angleDelta().y() == 0) {
    QChartView::wheelEvent(event);
    return;
  }
  // Each notch a fifth nearer or farther, the point under the pointer staying.
  const qreal f = std::pow(1.2, -event->angleDelta().y() / 120.0);
  Zoom([&] {
    c->zoomIn(QRectF(at.x() - (at.x() - plot.left()) * f, at.y() - (at.y() - plot.top()) * f, plot.width() * f,
                     plot.height() * f));
  });
  event->accept();
}

void TZoomChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier) {
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    bandFrom_ = event->position().toPoint();
    band_->setGeometry(QRect(bandFrom_, QSize()));
    band_->show();
    event->accept();
    return;
  }
  if (event->button() == Qt::MiddleButton) {
    panFrom_ = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TZoomChartView::mouseMoveEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) {
    band_->setGeometry(QRect(bandFrom_, event->position().toPoint()).normalized());
    return;
  }
  if (panFrom_) {
    const QPoint d = event->position().toPoint() - *panFrom_;
    chart()->scroll(-d.x(), d.y());
    panFrom_ = event->position().toPoint();
    return;
  }
  QChartView::mouseMoveEvent(event);
}

void TZoomChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) {
    band_->hide();
    const QRect r = band_->geometry();
    if (r.width() > 4 && r.height() > 4) {
      const QRectF inChart(chart()->mapFromScene(mapToScene(r.topLeft())),
                           chart()->mapFromScene(mapToScene(r.bottomRight())));
      Zoom([&] { chart()->zoomIn(inChart.intersected(chart()->plotArea())); });
    }
    return;
  }
  if (panFrom_ && event->button() == Qt::MiddleButton) {
    panFrom_.reset();
    viewport()->unsetCursor();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

// A change of zoom, then the curves' points for it, then the labels placed
// once around the curves as drawn.
void TZoomChartView::Zoom(const std::function<void()>& change) {
  TChartLabels* labels = TChartLabels::Of(chart());
  labels->Hold();
  change();
  ShowPoints(nullptr);
  labels->Release();
}

void TZoomChartView::ShowWhole() {
  QChart* c = chart();
  const auto axes = c->axes();
  Zoom([&] {
    // One tick across a zoomed axis before the zoom goes: back to the whole
    // range with the zoom's fine step would lay out a tick for every step.
    for (QAbstractAxis* a : axes)
      if (auto* v = qobject_cast<QValueAxis*>(a)) v->setTickInterval(std::numeric_limits<double>::max() / 4);
    c->zoomReset();
    // The ranges of what the chart shows now, which may have changed while zoomed.
    if (content_.Axes.size() != static_cast<std::size_t>(axes.size())) return;
    for (std::size_t i = 0; i < content_.Axes.size(); ++i) {
      const TNiceAxis& range = content_.Axes[i].Range;
      if (auto* v = qobject_cast<QValueAxis*>(axes[static_cast<qsizetype>(i)])) {
        SetRangeAndStep(v, range);
        v->setLabelFormat(LabelFormat(range));
      } else {
        axes[static_cast<qsizetype>(i)]->setRange(range.Lo, range.Hi);
      }
    }
  });
}

void TZoomChartView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home) {
    ShowWhole();
    event->accept();
    return;
  }
  QChartView::keyPressEvent(event);
}

}  // namespace rollcoater
