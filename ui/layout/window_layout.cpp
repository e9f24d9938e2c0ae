/*
 * Answers questions about a table of controls: which one has a name, what order Tab follows and
 * where a control stands. Controls refer to their parents by name, so each step up or down the
 * tree searches the table again. The pointers handed out lead into that table, which must outlive
 * them.
 */
#include "ui/layout/window_layout.h"

#include <algorithm>
#include <cstdlib>

namespace rollcoater {

const TControl* FindControl(const TWindowLayout& window, std::string_view name) {
  for (const TControl& c : window.Controls)
    if (c.Name == name) return &c;
  return nullptr;
}

const TControl& ControlNamed(const TWindowLayout& window, std::string_view name) {
  const TControl* c = FindControl(window, name);
  if (c == nullptr) std::abort();  // a name missing from a fixed table is a programming error
  return *c;
}

std::vector<const TControl*> ChildrenInTabOrder(const TWindowLayout& window, std::string_view parent) {
  std::vector<const TControl*> children;
  for (const TControl& c : window.Controls)
    if (c.Parent == parent) children.push_back(&c);
  // The stable sort keeps creation order among controls with equal tab order.
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    const unsigned ka = static_cast<unsigned>(a->TabOrder), kb = static_cast<unsigned>(b->TabOrder);
    return ka < kb;  // NoTabOrder (-1) wraps to the largest, so those come last
  });
  return children;
}

namespace {

void AddInTabOrder(const TWindowLayout& window, std::string_view parent, std::vector<const TControl*>& out) {
  for (const TControl* c : ChildrenInTabOrder(window, parent)) {
    // This leaves out the control together with everything inside it, since its children are not
    // visited.
    if (c->TabOrder == NoTabOrder) continue;
    out.push_back(c);
    // Names must not be empty here: an empty one stands for the window and would start the walk
    // over without end.
    AddInTabOrder(window, c->Name, out);
  }
}

}  // namespace

std::vector<const TControl*> TabSequence(const TWindowLayout& window) {
  std::vector<const TControl*> sequence;
  AddInTabOrder(window, {}, sequence);
  return sequence;
}

TBounds BoundsInWindow(const TWindowLayout& window, const TControl& control) {
  TBounds b = control.Bounds;
  // The walk stops when no control has the parent's name. A control at Left 10 in a panel at Left
  // 100 gives 110.
  for (const TControl* p = FindControl(window, control.Parent); p != nullptr; p = FindControl(window, p->Parent)) {
    b.Left += p->Bounds.Left;
    b.Top += p->Bounds.Top;
  }
  return b;
}

}  // namespace rollcoater
