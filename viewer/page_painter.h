#pragma once
// A page of figures of a stated size: its width in millimetres (a report's
// text width), its height from the panels or stated, its text in points,
// drawn as a PNG at a stated resolution or as SVG or PDF with text as text
// (the flow map's colour field the only picture in them). QtGui only.
#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

#include "viewer/chart_painter.h"
#include "viewer/page_content.h"

class QPainter;

namespace rollcoater {

struct TPageOptions {
  double WidthMm = 170;  // a report's text width
  double HeightMm = 0;   // 0: as the panels need
  double FontPt = 8;     // every text on the page; at least MinFontPt
  int Dpi = 300;         // a PNG's resolution
};
inline constexpr double MinFontPt = 6, MaxFontPt = 24;
inline constexpr double MinPageMm = 40, MaxPageMm = 1000;
inline constexpr int MinDpi = 50, MaxDpi = 1200;
// The most pixels a PNG may have: 60 million, 240 MB while it is drawn.
inline constexpr double MaxPngPixels = 60e6;

// The painter's units on a page: a tenth of a point, 720 to the inch.
inline constexpr double PageUnitsPerInch = 720;
inline double PageUnitsOfMm(double mm) { return mm / 25.4 * PageUnitsPerInch; }

enum class TPageFormat { Png, Svg, Pdf };
// The format of a file name's extension (.png, .svg, .pdf; any case).
std::optional<TPageFormat> PageFormatOf(const QString& path);

// Why the options make no page ("--font-pt: 5 is below 6 pt"); empty when they do.
QString PageOptionsProblem(const TPageOptions& o, TPageFormat format);

// Where each part goes on a page of `o`'s width, in page units; the height
// of the page as its parts need or as stated.
struct TPageLayout {
  QSizeF Size;
  QRectF Legend;
  std::vector<QRectF> Charts;  // one for each chart, in order
  QRectF FlowMap;
  QRectF Figures;
};
TPageLayout LayOutPage(const TPageContent& page, const TPageOptions& o);

// The page's text and measures at `o`, drawn on a device of `dpi` pixels to the inch.
TPageStyle PageStyle(const TPageOptions& o, double dpi);

// Draws the page laid out by LayOutPage onto a painter in page units.
struct TPaintedPage {
  std::vector<TPaintedChart> Charts;
  QRectF Table;         // the figures table as drawn
  qreal TableWidth = 0;  // the width its columns need, all of them (in blocks when wider than the page)
};
TPaintedPage PaintPage(QPainter& p, const TPageContent& page, const TPageLayout& layout, const TPageStyle& style,
                       double flowMapDpi);

// The page as the bytes of a PNG, SVG or PDF file; empty with the reason in `error` on failure.
QByteArray RenderPage(const TPageContent& page, const TPageOptions& o, TPageFormat format, QString* error);

}  // namespace rollcoater
