#pragma once
// The flow map of one file or case: the liquid between inlet and film split,
// x to scale and the height magnified to fill the plot, coloured by the
// velocity u with a colour bar, with streamlines and the dashed line u = 0.
// Painted with QtGui alone, onto a widget or a page.
#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>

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

// The rows a map is drawn from: every row of a table of at most
// MaxFlowMapRows (the program writes at most 6,000), else ThinnedFlowMapRows
// spread evenly over it (a map is rarely wider than so many device pixels).
inline constexpr std::size_t MaxFlowMapRows = 6001, ThinnedFlowMapRows = 2000;
TResultsData MapRows(const TResultsData& r);

// The map of `f` (with `field` when it was made before); no field when it has no rows.
TFlowMap FlowMapOf(const TOpenFile& f, std::shared_ptr<const TFlowMapField> field = nullptr);

// Draws the map into `area`: streamlines about every `StreamlineSpacing`
// pixels apart, as many x ticks as fit; `pixelRatio` sets the resolution of
// the colour field (device pixels per unit of `area`), the one raster part.
void PaintFlowMap(QPainter& p, const QRectF& area, const TFlowMap& map, qreal pixelRatio);
inline constexpr qreal StreamlineSpacing = 16;

}  // namespace rollcoater
