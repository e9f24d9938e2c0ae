#include "viewer/flow_map_widget.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace rollcoater {

TFlowMapWidget::TFlowMapWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 180);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFlowMapWidget::SetEntry(const TOpenFile* f) {
  TFlowMap map;
  // The same solution keeps its field; its name and colour may have changed.
  if (f) map = FlowMapOf(*f, f->Data == data_ ? map_.Field : nullptr);
  data_ = f ? f->Data : nullptr;
  // A map as it is drawn already (a file beside a case that changes) is not drawn again.
  if (map.Field == map_.Field && map.Title == map_.Title && map.Colour == map_.Colour) return;
  map_ = std::move(map);
  update();
}

void TFlowMapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The colour field follows the device's pixels: sharp at any scale factor.
  PaintFlowMap(p, rect(), map_, std::max(devicePixelRatioF(), renderRatio_));
}

}  // namespace rollcoater
