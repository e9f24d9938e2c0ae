#pragma once
// The Qt widgets of a window's layout table (ui/layout): each control made,
// named, placed, sized, captioned and coloured as the table says.
#include <QString>
#include <QWidget>

#include <string_view>

#include "ui/layout/window_layout.h"

namespace rollcoater {

// Gives `window` the layout's caption, base font and client size, and makes
// every control of the table under it, in the table's order.
void BuildWindow(QWidget* window, const TWindowLayout& layout);

// Links the controls that take the keyboard in the table's tab sequence.
void SetTabOrder(QWidget* window, const TWindowLayout& layout);

// A control of the window by its name in the table.
template <typename TWidget>
TWidget* Control(const QWidget* window, std::string_view name) {
  return window->findChild<TWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

}  // namespace rollcoater
