/*
 * Lays out a page of charts, flow map and table and draws it in memory as PNG, SVG or PDF.
 * RenderPage checks the options, lets LayOutPage place the parts in page units and hands the
 * layout to PaintPage, which serves all three formats. Only the painter's scale or the device's
 * resolution ties page units to the output, so a layout does not depend on the dpi. The table is
 * measured and painted from the same TableShape, so both break its columns at the same places.
 */
#include "viewer/page_painter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "report/number_text.h"

namespace rollcoater {
namespace {

constexpr double MarginMm = 2, GapMm = 3;
// A vector page's curves are thinned and its colour field drawn as for this resolution.
constexpr double VectorDpi = 300, VectorFlowMapDpi = 200;

QString Number(double v) { return QString::fromStdString(ShortestText(v, '.')); }

// The table's columns in blocks that each fit `width` beside the row names.
struct TTableShape {
  // The row names' width is counted once per block, as each block repeats them. The widths include
  // padding, and the blocks hold indices into the table's columns.
  qreal headWidth = 0, rowHeight = 0;
  std::vector<qreal> widths;
  std::vector<std::vector<std::size_t>> blocks;
};

TTableShape TableShape(const TFiguresTable& t, qreal width, const QFontMetricsF& fm) {
  TTableShape s;
  const qreal pad = fm.height() * 0.8;
  s.rowHeight = fm.height() * 1.25;
  for (const TFiguresTable::TRow& r : t.Rows) s.headWidth = std::max(s.headWidth, fm.horizontalAdvance(r.Head));
  s.headWidth += pad;
  for (std::size_t c = 0; c < t.Columns.size(); ++c) {
    qreal w = fm.horizontalAdvance(t.Columns[c].Head);
    // A row may have fewer cells than there are columns; a missing cell adds no width here and is
    // painted empty.
    for (const TFiguresTable::TRow& r : t.Rows)
      if (c < static_cast<std::size_t>(r.Cells.size())) w = std::max(w, fm.horizontalAdvance(r.Cells[static_cast<qsizetype>(c)]));
    s.widths.push_back(w + pad);
  }
  qreal x = width;
  for (std::size_t c = 0; c < s.widths.size(); ++c) {
    // A column that would pass the width opens a new block. With width 100, row names of 20 and
    // columns of 30, x goes 50, 80, and the third column would reach 110, so it starts block two.
    // A column too wide for any block still gets one, as it is added without a second test.
    if (s.blocks.empty() || x + s.widths[c] > width) {
      s.blocks.emplace_back();
      x = s.headWidth;
    }
    s.blocks.back().push_back(c);
    x += s.widths[c];
  }
  return s;
}

// Each block takes its rows and a line of heads, with 0.6 of a row between blocks: two blocks of
// 14 rows need 2 x 15 + 0.6 = 30.6 row heights. The max keeps the unsigned subtraction from
// wrapping when there are no blocks.
qreal TableHeight(const TFiguresTable& t, const TTableShape& s) {
  return static_cast<qreal>(s.blocks.size()) * static_cast<qreal>(t.Rows.size() + 1) * s.rowHeight +
         static_cast<qreal>(std::max<std::size_t>(s.blocks.size(), 1) - 1) * s.rowHeight * 0.6;
}

// The table as a table: column heads in their entries' colours, rows ruled, numbers right-aligned.
QRectF PaintTable(QPainter& p, const QRectF& area, const TFiguresTable& t, const TPageStyle& style, qreal* needed) {
  p.save();
  p.setFont(style.Font);
  const QFontMetricsF fm(style.Font);
  const TTableShape s = TableShape(t, area.width(), fm);
  // Half the padding that TableShape added, so right-aligned text keeps the same space on both
  // sides of its column.
  const qreal pad = fm.height() * 0.4;
  qreal y = area.top(), right = area.left();
  *needed = s.headWidth;
  // The width the table would take in a single block, whatever the area's width; the caller gets
  // it beside the painted rectangle.
  for (qreal w : s.widths) *needed += w;
  for (const std::vector<std::size_t>& block : s.blocks) {
    qreal x = area.left() + s.headWidth;
    std::vector<qreal> lefts;
    for (std::size_t c : block) {
      lefts.push_back(x);
      x += s.widths[c];
    }
    right = std::max(right, x);
    p.setPen(QPen(Qt::black, 0.8 * style.ScreenPixel));
    p.drawLine(QPointF(area.left(), y + s.rowHeight), QPointF(x, y + s.rowHeight));
    for (std::size_t k = 0; k < block.size(); ++k) {
      const TFiguresTable::TColumn& col = t.Columns[block[k]];
      p.setPen(col.Greyed ? QColor(Qt::gray) : col.Colour.darker(130));
      p.drawText(QRectF(lefts[k], y, s.widths[block[k]] - pad, s.rowHeight), Qt::AlignRight | Qt::AlignVCenter, col.Head);
    }
    y += s.rowHeight;
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
      const TFiguresTable::TRow& row = t.Rows[r];
      if (r % 2 == 1) p.fillRect(QRectF(area.left(), y, x - area.left(), s.rowHeight), QColor(244, 244, 244));
      p.setPen(Qt::black);
      p.drawText(QRectF(area.left(), y, s.headWidth, s.rowHeight), Qt::AlignLeft | Qt::AlignVCenter, row.Head);
      for (std::size_t k = 0; k < block.size(); ++k) {
        const std::size_t c = block[k];
        p.setPen(t.Columns[c].Greyed ? QColor(Qt::gray) : QColor(Qt::black));
        p.drawText(QRectF(lefts[k], y, s.widths[c] - pad, s.rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   c < static_cast<std::size_t>(row.Cells.size()) ? row.Cells[static_cast<qsizetype>(c)] : QString());
      }
      y += s.rowHeight;
    }
    p.setPen(QPen(Qt::black, 0.8 * style.ScreenPixel));
    p.drawLine(QPointF(area.left(), y), QPointF(x, y));
    y += s.rowHeight * 0.6;
  }
  p.restore();
  return QRectF(area.left(), area.top(), right - area.left(), y - area.top());
}

}  // namespace

std::optional<TPageFormat> PageFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return TPageFormat::Png;
  if (suffix == QLatin1String("svg")) return TPageFormat::Svg;
  if (suffix == QLatin1String("pdf")) return TPageFormat::Pdf;
  return std::nullopt;
}

QString PageOptionsProblem(const TPageOptions& o, TPageFormat format) {
  // Written as "not inside the range" so that NaN, which fails both comparisons, is refused. The
  // tests of the page's sides and the dpi have the same form.
  if (!(o.FontPt >= MinFontPt && o.FontPt <= MaxFontPt))
    return QStringLiteral("text of %1 pt: from %2 to %3 pt").arg(Number(o.FontPt), Number(MinFontPt), Number(MaxFontPt));
  const auto outside = [](double mm) { return !(mm >= MinPageMm && mm <= MaxPageMm); };
  // A height of 0 means as high as needed and is let through.
  if (outside(o.WidthMm) || (o.HeightMm != 0 && outside(o.HeightMm)))
    return QStringLiteral("a page of %1 x %2 mm: each side from %3 to %4 mm")
        .arg(Number(o.WidthMm), Number(o.HeightMm), Number(MinPageMm), Number(MaxPageMm));
  if (format == TPageFormat::Png) {
    if (!(o.Dpi >= MinDpi && o.Dpi <= MaxDpi))
      return QStringLiteral("%1 dpi: from %2 to %3 dpi").arg(o.Dpi).arg(MinDpi).arg(MaxDpi);
    // An area in square inches. An automatic height is not known before the layout, so twice the
    // width stands in for it: 170 mm at 300 dpi counts as 6.69 x 13.39 inches, about 8.1 million
    // pixels. RenderPage tests the real size again.
    const double inches = o.WidthMm / 25.4 * (o.HeightMm > 0 ? o.HeightMm : o.WidthMm * 2) / 25.4;
    if (inches * o.Dpi * o.Dpi > MaxPngPixels)
      return QStringLiteral("a picture of more than %1 million pixels at %2 dpi").arg(MaxPngPixels / 1e6).arg(o.Dpi);
  }
  return {};
}

TPageStyle PageStyle(const TPageOptions& o, double dpi) {
  TPageStyle s;
  s.Font = QGuiApplication::font();
  // A tenth of a point is a page unit: the font's pixels are page units.
  s.Font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(o.FontPt, MinFontPt) * 10))));
  // Hinting would fit glyphs to a pixel grid, and text could then take another width at the
  // output's scale than it was measured with.
  s.Font.setHintingPreference(QFont::PreferNoHinting);
  s.ScreenPixel = PageUnitsPerInch / 96;
  s.DevicePixel = PageUnitsPerInch / dpi;
  return s;
}

TPageLayout LayOutPage(const TPageContent& page, const TPageOptions& o) {
  TPageLayout l;
  const TPageStyle style = PageStyle(o, VectorDpi);
  const QFontMetricsF fm(style.Font);
  const qreal margin = PageUnitsOfMm(MarginMm), gap = PageUnitsOfMm(GapMm);
  const qreal width = PageUnitsOfMm(o.WidthMm), inner = width - 2 * margin;
  qreal y = margin;
  if (!page.Legend.empty()) {
    l.Legend = QRectF(margin, y, inner, LegendHeight(page.Legend, inner, style));
    y += l.Legend.height() + gap / 2;
  }
  const std::size_t panels = page.Charts.size() + (page.FlowMap ? 1 : 0);
  // No panels give two columns and (0 + 1) / 2 = 0 rows, so nothing divides by zero; three panels
  // give (3 + 1) / 2 = 2 rows.
  const std::size_t columns = panels == 1 ? 1 : 2;
  const std::size_t rows = (panels + columns - 1) / columns;
  const auto q = [](std::size_t n) { return static_cast<qreal>(n); };
  const qreal cellWidth = (inner - gap * q(columns - 1)) / q(columns);
  qreal tableHeight = 0;
  if (page.Figures) tableHeight = TableHeight(*page.Figures, TableShape(*page.Figures, inner, fm));
  // A single panel fills the page's width at a landscape shape; panels side by side are nearly square.
  qreal cellHeight = panels == 1 ? cellWidth * 0.62 : cellWidth * 0.8;
  if (o.HeightMm > 0 && rows > 0) {
    // y already holds the top margin and the legend. What the bottom margin, the table and the
    // gaps leave is shared evenly by the rows, but a cell is never lower than ten lines of text.
    const qreal room = PageUnitsOfMm(o.HeightMm) - y - margin - (page.Figures ? tableHeight + gap : 0) -
                       gap * q(rows - 1);
    cellHeight = std::max(room / q(rows), fm.height() * 10);
  }
  for (std::size_t k = 0; k < panels; ++k) {
    const QRectF cell(margin + q(k % columns) * (cellWidth + gap), y + q(k / columns) * (cellHeight + gap), cellWidth,
                      cellHeight);
    // Cells are filled row by row, and the flow map takes the one after the last chart: with three
    // charts it is k = 3, the right cell of the second row.
    if (k < page.Charts.size()) l.Charts.push_back(cell);
    else l.FlowMap = cell;
  }
  if (rows > 0) y += q(rows) * cellHeight + q(rows - 1) * gap + gap;
  if (page.Figures) {
    l.Figures = QRectF(margin, y, inner, tableHeight);
    y += tableHeight + gap / 2;
  }
  // Without a given height the page ends below its last part; the half gap added under the table
  // is taken off again.
  l.Size = QSizeF(width, o.HeightMm > 0 ? PageUnitsOfMm(o.HeightMm) : y + margin - gap / 2);
  return l;
}

TPaintedPage PaintPage(QPainter& p, const TPageContent& page, const TPageLayout& layout, const TPageStyle& style,
                       double flowMapDpi) {
  TPaintedPage out;
  p.fillRect(QRectF(QPointF(), layout.Size), Qt::white);
  if (!page.Legend.empty()) PaintLegend(p, layout.Legend, page.Legend, style);
  // Bounded by both lists, so a layout with fewer cells than the content has charts is not read
  // past its end.
  for (std::size_t k = 0; k < page.Charts.size() && k < layout.Charts.size(); ++k)
    out.Charts.push_back(PaintChart(p, layout.Charts[k], page.Charts[k], style));
  if (page.FlowMap) {
    // The map is drawn as on the screen, with text of 12 of its pixels: one
    // of its pixels is a twelfth of the page's text.
    const qreal s = style.Font.pixelSize() / 12.0;
    p.save();
    p.translate(layout.FlowMap.topLeft());
    p.scale(s, s);
    QFont font = style.Font;
    font.setPixelSize(12);
    p.setFont(font);
    // The painter is scaled by s, so the area is divided by it to keep its size on the page. The
    // last argument is the number of device pixels to one of the map's: for 8 pt text at 300 dpi,
    // 80 / 12 x 300 / 720 = 2.8.
    PaintFlowMap(p, QRectF(0, 0, layout.FlowMap.width() / s, layout.FlowMap.height() / s), *page.FlowMap,
                 s * flowMapDpi / PageUnitsPerInch);
    p.restore();
  }
  if (page.Figures) out.Table = PaintTable(p, layout.Figures, *page.Figures, style, &out.TableWidth);
  return out;
}

// `error` must be empty on entry, because any text in it at the end makes the result empty.
QByteArray RenderPage(const TPageContent& page, const TPageOptions& o, TPageFormat format, QString* error) {
  if (const QString problem = PageOptionsProblem(o, format); !problem.isEmpty()) {
    *error = problem;
    return {};
  }
  const TPageLayout layout = LayOutPage(page, o);
  const QSizeF mm = layout.Size / PageUnitsPerInch * 25.4;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == TPageFormat::Png) {
    const double scale = o.Dpi / PageUnitsPerInch;
    const QSize pixels(std::max(1, static_cast<int>(std::lround(layout.Size.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(layout.Size.height() * scale))));
    // The laid-out height may exceed the estimate in PageOptionsProblem, so the limit is tested
    // again before memory is taken. The product is formed as a double, which cannot overflow as an
    // int could.
    if (static_cast<double>(pixels.width()) * pixels.height() > MaxPngPixels) {
      *error = QStringLiteral("a picture of more than %1 million pixels at %2 dpi").arg(MaxPngPixels / 1e6).arg(o.Dpi);
      return {};
    }
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) {
      *error = QStringLiteral("no memory for a picture of %1 x %2 pixels").arg(pixels.width()).arg(pixels.height());
      return {};
    }
    image.fill(Qt::white);
    // PNG stores its resolution per metre: 300 dpi becomes 11811. With it a program that heeds the
    // resolution shows the page at its size in mm.
    image.setDotsPerMeterX(static_cast<int>(std::lround(o.Dpi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    {
      // The inner block ends the painter before the image is encoded.
      QPainter p(&image);
      p.scale(scale, scale);
      PaintPage(p, page, layout, PageStyle(o, o.Dpi), o.Dpi);
    }
    if (!image.save(&buffer, "PNG")) *error = QStringLiteral("the picture could not be encoded");
  } else if (format == TPageFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(static_cast<int>(PageUnitsPerInch));
    svg.setSize(layout.Size.toSize());
    // The size is rounded to whole units, while the view box keeps the exact layout.
    svg.setViewBox(QRectF(QPointF(), layout.Size));
    svg.setTitle(QStringLiteral("Rollcoater results"));
    // Declared after the generator, so it is destroyed first; that finishes the drawing in the
    // buffer before the bytes are returned.
    QPainter p(&svg);
    PaintPage(p, page, layout, PageStyle(o, VectorDpi), VectorFlowMapDpi);
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(static_cast<int>(PageUnitsPerInch));
    pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
    // Without margins the painter's origin is the paper's corner, where the layout's own margin
    // starts. Size and margins are set before the painter begins the first page.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Rollcoater results"));
    pdf.setCreator(QStringLiteral("rollcoater-view"));
    QPainter p(&pdf);
    PaintPage(p, page, layout, PageStyle(o, VectorDpi), VectorFlowMapDpi);
  }
  if (!error->isEmpty()) return {};
  return bytes;
}

}  // namespace rollcoater
