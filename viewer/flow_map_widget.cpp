#include "viewer/flow_map_widget.h"

#include <QPainter>

#include <algorithm>

namespace rollcoater {

TFlowMapWidget::TFlowMapWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 180);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFlowMapWidget::SetEntry(const TOpenFile* f) {
  if (!f) {
    map_ = {};
    data_.reset();
  } else {
    // The same solution keeps its field; its name and colour may have changed.
    map_ = FlowMapOf(*f, f->Data == data_ ? map_.Field : nullptr);
    data_ = f->Data;
  }
  update();
}

void TFlowMapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The colour field follows the device's pixels: sharp at any scale factor.
  PaintFlowMap(p, rect(), map_, std::max(devicePixelRatioF(), renderRatio_));
}

}  // namespace rollcoater
