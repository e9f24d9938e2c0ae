#pragma once
// The flow map of one file or case in the window (flow_map_paint.h draws it).
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

#include "viewer/flow_map_paint.h"

namespace rollcoater {

class TFlowMapWidget : public QWidget {
  Q_OBJECT
public:
  explicit TFlowMapWidget(QWidget* parent = nullptr);
  // Shows the map of `f`, or a note when it has no solution.
  void SetEntry(const TOpenFile* f);
  // Resolution of the colour field when the page is rendered into a picture
  // or a drawing rather than onto the screen.
  void SetRenderRatio(qreal ratio) { renderRatio_ = ratio; }
  const TFlowMap& Map() const { return map_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TFlowMap map_;
  std::shared_ptr<const TResultsData> data_;  // what map_ was made from
  qreal renderRatio_ = 1;
};

}  // namespace rollcoater
