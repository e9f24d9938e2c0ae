/*
 * Gathers the parts of a results page from the open entries, as the bits of a panel mask ask.
 * ParsePanels makes such a mask from names. ResultsPageContent tests the bits in a fixed order, so
 * the order of the names does not matter.
 */
#include "viewer/page_content.h"

#include <QStringList>

namespace rollcoater {
namespace {

const TOpenFile* Find(const std::vector<TOpenFile>& entries, const QString& key) {
  for (const TOpenFile& f : entries)
    if (EntryKey(f) == key) return &f;
  return nullptr;
}

bool Solved(const TOpenFile* f) { return f && f->Data && f->Data->Rows() > 0; }

}  // namespace

// A chosen entry that is gone or has no rows gives way to the first solved one. The pointer leads
// into `entries` and holds only while that vector is unchanged.
const TOpenFile* FlowMapEntryOf(const std::vector<TOpenFile>& entries, const QString& key) {
  if (const TOpenFile* chosen = Find(entries, key); Solved(chosen)) return chosen;
  for (const TOpenFile& f : entries)
    if (Solved(&f)) return &f;
  return nullptr;
}

TPageContent ResultsPageContent(const std::vector<TOpenFile>& entries, const TResultsView& view, unsigned panels) {
  TPageContent page;
  if (panels & PanelPressure) page.Charts.push_back(PressureContent(entries, view.PickedX, view.Style));
  if (panels & PanelGap) page.Charts.push_back(GapContent(entries, view.Style));
  if (panels & PanelVelocity) page.Charts.push_back(VelocityContent(entries, view.PickedX, view.Style));
  if (!page.Charts.empty()) page.Legend = ResultsLegend(entries, view.Style.Hidden);
  if (panels & PanelFlowMap) {
    const TOpenFile* shown = FlowMapEntryOf(entries, view.FlowMapEntry);
    // With nothing solved the map is empty but present, so the layout still gives it a cell.
    page.FlowMap = shown ? FlowMapOf(*shown) : TFlowMap{};
  }
  if (panels & PanelFigures) page.Figures = FiguresTableOf(entries);
  return page;
}

std::optional<unsigned> ParsePanels(const QString& names) {
  const std::pair<const char*, TPanel> known[] = {{"pressure", PanelPressure}, {"gap", PanelGap},
                                                  {"velocity", PanelVelocity}, {"flow", PanelFlowMap},
                                                  {"table", PanelFigures}};
  unsigned panels = 0;
  for (const QString& name : names.split(QLatin1Char(','))) {
    // No panel has the value 0, so it marks an unknown name. "gap,table" gives 2 | 16 = 18.
    unsigned found = 0;
    for (const auto& [text, panel] : known)
      if (name.trimmed() == QLatin1String(text)) found = panel;
    if (!found) return std::nullopt;
    panels |= found;
  }
  return panels;
}

}  // namespace rollcoater
