#pragma once
// The flow map: the liquid between inlet and film split, x to scale and the
// height magnified to fill the plot, coloured by the velocity u with a colour
// bar, with streamlines and the line u = 0. One band per open file.
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

#include "viewer/flow_map_field.h"
#include "viewer/results_set.h"

class QPainter;

namespace rollcoater {

// One file's map, with its lines computed once.
struct TFlowMap {
  QString Title;
  QColor Colour;
  std::shared_ptr<const TFlowMapField> Field;
  std::vector<TSegment> Streamlines;
  std::vector<TSegment> ZeroLine;
};

std::vector<TFlowMap> FlowMapsOf(const std::vector<TOpenFile>& files);

// Draws the maps into `area`, one band each; `pixelRatio` sets the
// resolution of the colour field (device pixels per unit of `area`).
void PaintFlowMaps(QPainter& p, const QRectF& area, const std::vector<TFlowMap>& maps, qreal pixelRatio);

class TFlowMapWidget : public QWidget {
  Q_OBJECT
public:
  explicit TFlowMapWidget(QWidget* parent = nullptr);
  void SetFiles(const std::vector<TOpenFile>& files);
  // Resolution of the colour field when the page is rendered into a picture
  // or a drawing rather than onto the screen.
  void SetRenderRatio(qreal ratio) { renderRatio_ = ratio; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::vector<TFlowMap> maps_;
  qreal renderRatio_ = 1;
};

}  // namespace rollcoater
