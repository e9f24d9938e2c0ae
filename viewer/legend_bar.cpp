#include "viewer/legend_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace rollcoater {
namespace {

constexpr int Sample = 26;  // the length of the line drawn before a text
constexpr int Gap = 16;     // between items

}  // namespace

TLegendBar::TLegendBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Legend"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setToolTip(tr("Click a file or case to hide or show it; double-click to show it alone, again for all"));
}

void TLegendBar::SetItems(std::vector<TLegendItem> items) {
  items_ = std::move(items);
  updateGeometry();
  update();
}

std::pair<std::vector<QRect>, int> TLegendBar::Layout(int width) const {
  const QFontMetrics fm(font());
  const int h = fm.height() + 4;
  std::vector<QRect> rects;
  int x = 4, y = 2;
  for (const TLegendItem& item : items_) {
    const int w = std::min(Sample + 10 + fm.horizontalAdvance(item.Text), std::max(40, width - 8));
    if (x > 4 && x + w > width - 4) {
      x = 4;
      y += h;
    }
    rects.emplace_back(x, y, w, h);
    x += w + Gap;
  }
  return {rects, y + h + 2};
}

QSize TLegendBar::sizeHint() const {
  const auto [rects, h] = Layout(QWIDGETSIZE_MAX);
  return {rects.empty() ? 100 : rects.back().right() + 4, h};
}

QSize TLegendBar::minimumSizeHint() const { return {100, fontMetrics().height() + 8}; }

int TLegendBar::heightForWidth(int width) const { return Layout(width).second; }

void TLegendBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto [rects, h] = Layout(width());
  const QFontMetrics fm(font());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const TLegendItem& item = items_[i];
    const QRect r = rects[i];
    QColor line = item.Greyed ? QColor(Qt::gray) : item.Colour;
    if (item.Hidden) line.setAlphaF(0.25f);
    QPen pen(line, item.Width, item.Style);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const int mid = r.center().y();
    p.drawLine(QPoint(r.left() + 2, mid), QPoint(r.left() + Sample, mid));
    QFont f = font();
    f.setStrikeOut(item.Hidden);
    p.setFont(f);
    p.setPen(item.Hidden || item.Greyed ? QColor(Qt::gray) : palette().color(QPalette::WindowText));
    const QRect text(r.left() + Sample + 6, r.top(), r.width() - Sample - 6, r.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(item.Text, Qt::ElideMiddle, text.width()));
  }
}

int TLegendBar::At(QPoint at) const {
  const auto [rects, h] = Layout(width());
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(at) && !items_[i].Key.isEmpty()) return static_cast<int>(i);
  return -1;
}

void TLegendBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int i = At(event->position().toPoint());
  pressed_ = i >= 0 ? items_[static_cast<std::size_t>(i)].Key : QString();
  pressedAt_ = event->timestamp();
  if (i >= 0) emit Clicked(pressed_);
}

// A double click comes as a press, then this event in place of the second
// press. When that press was on the same entry, just before, its click is
// taken back, so that the entry is as it was, and it is shown alone;
// otherwise (the first press on another widget) this is a press of its own.
void TLegendBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int i = At(event->position().toPoint());
  const QString key = i >= 0 ? items_[static_cast<std::size_t>(i)].Key : QString();
  const bool second = !key.isEmpty() && std::exchange(pressed_, QString()) == key &&
                      event->timestamp() - pressedAt_ <= static_cast<quint64>(QApplication::doubleClickInterval());
  if (!second) {
    mousePressEvent(event);
    return;
  }
  emit Clicked(key);
  emit DoubleClicked(key);
}

}  // namespace rollcoater
