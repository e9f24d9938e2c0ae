#pragma once
// The flow map of one file or case: the liquid between inlet and film split,
// x to scale and the height magnified to fill the plot, coloured by the
// velocity u with a colour bar, with streamlines and the dashed line u = 0.
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

#include "viewer/flow_map_field.h"
#include "viewer/results_set.h"

class QPainter;

namespace rollcoater {

// One file's map.
struct TFlowMap {
  QString Title;
  QColor Colour;
  std::shared_ptr<const TFlowMapField> Field;
};

// The map of `f` (with `field` when it was made before); no field when it has no rows.
TFlowMap FlowMapOf(const TOpenFile& f, std::shared_ptr<const TFlowMapField> field = nullptr);

// Draws the map into `area`: streamlines about every `StreamlineSpacing`
// pixels apart, as many x ticks as fit; `pixelRatio` sets the resolution of
// the colour field (device pixels per unit of `area`), the one raster part.
void PaintFlowMap(QPainter& p, const QRectF& area, const TFlowMap& map, qreal pixelRatio);
inline constexpr qreal StreamlineSpacing = 16;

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
