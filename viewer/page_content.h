#pragma once
// What a page of figures holds, built from the open files and cases or from
// a sweep's table: its charts, the flow map, the key figures and the legend.
// QtGui types only; the page painter draws it at any size.
#include <optional>
#include <vector>

#include "viewer/chart_content.h"
#include "viewer/figures_table.h"
#include "viewer/flow_map_paint.h"

namespace rollcoater {

// The parts of the results page; an export may leave some out.
enum TPanel : unsigned {
  PanelPressure = 1,
  PanelGap = 2,
  PanelVelocity = 4,
  PanelFlowMap = 8,
  PanelFigures = 16,
  PanelAll = 31,
};

struct TPageContent {
  std::vector<TChartContent> Charts;  // in the page's order, two to a row
  std::vector<TLegendItem> Legend;    // above the charts: one for all of them
  std::optional<TFlowMap> FlowMap;    // after the charts
  std::optional<TFiguresTable> Figures;  // below them, full width
};

// What the results page shows of `entries`, with the panels asked for.
struct TResultsView {
  std::optional<double> PickedX;
  TChartStyle Style;
  QString FlowMapEntry;  // EntryKey of the flow map's entry; the first with a solution when empty or gone
};
TPageContent ResultsPageContent(const std::vector<TOpenFile>& entries, const TResultsView& view, unsigned panels);

// The entry the flow map shows: the chosen one while it has a solution,
// else the first that has; null when none has.
const TOpenFile* FlowMapEntryOf(const std::vector<TOpenFile>& entries, const QString& key);

// "pressure,gap,velocity,flow,table" as panels; nullopt for an unknown name or none.
std::optional<unsigned> ParsePanels(const QString& names);

}  // namespace rollcoater
