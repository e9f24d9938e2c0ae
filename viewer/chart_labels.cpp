#include "viewer/chart_labels.h"

#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "viewer/label_placer.h"

namespace rollcoater {

TChartLabels::TChartLabels(QChart* chart) : QObject(chart), chart_(chart), margins_(chart->margins()) {
  setObjectName(QStringLiteral("ChartLabels"));
  connect(chart, &QChart::plotAreaChanged, this, &TChartLabels::Place);
}

TChartLabels* TChartLabels::Of(QChart* chart) {
  if (auto* l = chart->findChild<TChartLabels*>(QStringLiteral("ChartLabels"), Qt::FindDirectChildrenOnly)) return l;
  auto* l = new TChartLabels(chart);
  for (QAbstractAxis* a : chart->axes())
    if (auto* v = qobject_cast<QValueAxis*>(a)) connect(v, &QValueAxis::rangeChanged, l, &TChartLabels::Place);
  return l;
}

void TChartLabels::SetMarks(std::vector<TMark> marks) {
  // The same marks with new values (a live case as its inputs change) keep
  // the key's room: the plot does not jump with every step of a slider as a
  // label finds a place and loses it again. New marks may shrink it.
  const bool sameMarks = std::equal(marks.begin(), marks.end(), marks_.begin(), marks_.end(),
                                    [](const TMark& a, const TMark& b) {
                                      return a.SeriesIndex == b.SeriesIndex && a.Colour == b.Colour;
                                    });
  marks_ = std::move(marks);
  mayShrink_ = !sameMarks;
  Release();
}

void TChartLabels::Release() {
  holding_ = false;
  Place();
}

// A key's lines take room from the plot, which moves the labels and may change
// the key: a few passes at most, the key shrinking at most once per set of marks.
void TChartLabels::Place() {
  if (holding_ || placing_) return;
  placing_ = true;
  for (int pass = 0; pass < 4; ++pass) {
    const int needed = PlaceOnce();
    if (needed == keyLines_ || (needed < keyLines_ && !mayShrink_)) break;
    if (needed < keyLines_) mayShrink_ = false;
    keyLines_ = needed;
    const qreal line = metrics_->height();  // set by PlaceOnce
    QMargins m = margins_;
    m.setBottom(margins_.bottom() + static_cast<int>(std::ceil(line * keyLines_)));
    chart_->setMargins(m);
    if (chart_->layout()) chart_->layout()->activate();
  }
  placing_ = false;
}

const QFont& TChartLabels::UseFont() {
  // The axes' own label font, so that a label reads like the ticks beside it.
  const QFont font = chart_->axes().isEmpty() ? chart_->font() : chart_->axes().first()->labelsFont();
  if (metrics_ && font == font_) return font_;
  font_ = font;
  metrics_.emplace(font_);
  widths_.clear();
  for (auto* item : items_) item->setFont(font_);
  for (auto* item : key_) item->setFont(font_);
  return font_;
}

qreal TChartLabels::BoxWidth(const QString& text) {
  if (const auto w = widths_.constFind(text); w != widths_.cend()) return *w;
  if (widths_.size() > 256) widths_.clear();  // the texts of a long session of edits
  return widths_[text] = std::ceil(metrics_->horizontalAdvance(text)) + 2;
}

int TChartLabels::PlaceOnce() {
  const QRectF plot = chart_->plotArea();
  const auto series = chart_->series();
  const QFont& font = UseFont();
  std::vector<TLabelRequest> asked;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const TMark& m = marks_[i];
    if (m.SeriesIndex < 0 || m.SeriesIndex >= series.size() || !series[m.SeriesIndex]->isVisible()) continue;
    const QPointF at = chart_->mapToPosition(m.At, series[m.SeriesIndex]);
    if (!plot.contains(at)) continue;  // zoomed away
    // A case and a file with the same inputs mark the same point: the first label says it for both.
    if (std::any_of(asked.begin(), asked.end(),
                    [&](const TLabelRequest& a) { return std::hypot(a.X - at.x(), a.Y - at.y()) < 2; }))
      continue;
    // A number where the text has no clear place.
    asked.push_back({at.x(), at.y(), BoxWidth(m.Text), std::ceil(metrics_->height()),
                     BoxWidth(QString::number(asked.size() + 1))});
    which.push_back(i);
  }
  if (asked.empty()) {
    // No label to place: no curves to keep off.
    for (std::size_t k = 0; k < items_.size(); ++k) items_[k]->setVisible(false), leaders_[k]->setVisible(false);
    ShowKey({}, {});
    return 0;
  }
  // The labels keep off the curves where they can.
  const TBox box{plot.left(), plot.top(), plot.width(), plot.height()};
  TCurveCells curves(box, 3);
  for (QAbstractSeries* s : series) {
    auto* line = qobject_cast<QLineSeries*>(s);
    if (!line || !line->isVisible()) continue;
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<std::size_t>(line->count()));
    for (const QPointF& p : line->points()) {
      const QPointF q = chart_->mapToPosition(p, line);
      points.push_back({q.x(), q.y()});
    }
    curves.Add(points);
  }
  const auto placed = PlaceLabels(asked, box, MarkSize, &curves, true);
  while (items_.size() < which.size()) {
    auto* item = new QGraphicsSimpleTextItem(chart_);
    item->setZValue(100);
    item->setFont(font);
    items_.push_back(item);
    auto* leader = new QGraphicsLineItem(chart_);
    leader->setZValue(99);
    leaders_.push_back(leader);
  }
  // The key: a numbered line for each mark that shows a number; after them, in
  // the mark's colour, the texts of marks with no clear place even for a number.
  QStringList key, unnumbered;
  std::vector<QColor> keyColours, unnumberedColours;
  int numbers = 0;
  for (std::size_t k = 0; k < items_.size(); ++k) {
    QGraphicsSimpleTextItem* item = items_[k];
    QGraphicsLineItem* leader = leaders_[k];
    const bool whole = k < which.size() && placed[k] && placed[k]->Width >= asked[k].Width;
    if (k < which.size() && !whole) {
      const TMark& m = marks_[which[k]];
      if (placed[k]) {
        key << QString::number(++numbers) + QStringLiteral("  ") + m.Text;
        keyColours.push_back(m.Colour);
      } else {
        unnumbered << m.Text;
        unnumberedColours.push_back(m.Colour);
      }
    }
    if (k >= which.size() || !placed[k]) {
      item->setVisible(false);
      leader->setVisible(false);
      continue;
    }
    const TMark& m = marks_[which[k]];
    const TBox& b = *placed[k];
    item->setText(whole ? m.Text : QString::number(numbers));
    item->setBrush(m.Colour);
    item->setPos(b.Left + 1, b.Top);
    item->setVisible(true);
    // A label set farther out points at its mark.
    const TLeaderLine line = LeaderLine(asked[k].X, asked[k].Y, b, MarkSize);
    leader->setPen(QPen(m.Colour, 0.8));
    leader->setLine(QLineF(line.FromX, line.FromY, line.ToX, line.ToY));
    leader->setVisible(line.Shown);
  }
  key << unnumbered;
  keyColours.insert(keyColours.end(), unnumberedColours.begin(), unnumberedColours.end());
  ShowKey(key, keyColours);
  return static_cast<int>(key.size());
}

void TChartLabels::ShowKey(const QStringList& key, const std::vector<QColor>& colours) {
  while (key_.size() < static_cast<std::size_t>(key.size())) {
    auto* item = new QGraphicsSimpleTextItem(chart_);
    item->setZValue(100);
    item->setFont(font_);
    key_.push_back(item);
  }
  // In the bottom margin the key's lines made, under the axis and its title.
  const qreal line = metrics_->height();
  const qreal top = chart_->size().height() - chart_->margins().bottom() + 2;
  for (std::size_t k = 0; k < key_.size(); ++k) {
    const bool shown = k < static_cast<std::size_t>(key.size()) && static_cast<int>(k) < keyLines_;
    key_[k]->setVisible(shown);
    if (!shown) continue;
    key_[k]->setText(key[static_cast<qsizetype>(k)]);
    key_[k]->setBrush(colours[k]);
    key_[k]->setPos(chart_->plotArea().left(), top + line * static_cast<qreal>(k));
  }
}

QStringList TChartLabels::Key() const {
  QStringList lines;
  for (const QGraphicsSimpleTextItem* item : key_)
    if (item->isVisible()) lines << item->text();
  return lines;
}

std::vector<QRectF> TChartLabels::Shown() const {
  std::vector<QRectF> r;
  for (const QGraphicsSimpleTextItem* item : items_)
    if (item->isVisible()) r.push_back(item->mapRectToParent(item->boundingRect()));
  return r;
}

}  // namespace rollcoater
