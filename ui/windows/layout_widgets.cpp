/*
 * Turns a window's layout table into live Qt widgets. BuildWindow dresses the window, then makes
 * each control, names it and places it; SetTabOrder later finds the controls by those names and
 * chains them. Hence BuildWindow must run first, and names must be unique in the window for a
 * lookup to hit the intended control.
 */
#include "ui/windows/layout_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/art/gap_picture.h"
#include "ui/art/glyphs.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/group_box.h"
#include "ui/windows/look.h"
#include "ui/windows/picture_box.h"

namespace rollcoater {

namespace {

QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QWidget* Make(const TControl& c, QWidget* parent) {
  const QString text = Utf8(c.Text);
  switch (c.Kind) {
    case TControlKind::Panel: return new TBevelPanel(c.Outer, c.Inner, parent);
    case TControlKind::GroupBox: return new TGroupBox(text, parent);
    case TControlKind::Label: return new QLabel(text, parent);
    case TControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setFocusPolicy(Qt::StrongFocus);
      return edit;
    }
    case TControlKind::Picture: return new TPictureBox(DrawGapPicture, parent);
    case TControlKind::GlyphButton: {
      auto* button = new QPushButton(GlyphIcon(c.Glyph), text, parent);
      button->setIconSize(QSize(GlyphSize, GlyphSize));
      // A button that is no tab stop still takes focus by click; auto-default goes off too, so
      // that focus alone does not make Enter press it in a dialog.
      button->setFocusPolicy(c.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
      if (!c.TabStop) button->setAutoDefault(false);
      button->setDefault(c.Default);
      return button;
    }
    case TControlKind::DriveComboBox: return new TDriveComboBox(parent);
    case TControlKind::FileListBox: return new TFileListBox(parent);
    case TControlKind::DirectoryListBox: return new TDirectoryListBox(parent);
  }
  return nullptr;
}

bool TakesFocus(TControlKind kind) {
  return kind != TControlKind::Panel && kind != TControlKind::GroupBox && kind != TControlKind::Label &&
         kind != TControlKind::Picture;
}

}  // namespace

void BuildWindow(QWidget* window, const TWindowLayout& layout) {
  window->setObjectName(Utf8(layout.Name));
  window->setWindowTitle(Utf8(layout.Caption));
  window->setFont(BaseFont(layout.FontHeight));
  UseButtonFaceBackground(window);
  if (layout.Sizeable)
    window->resize(layout.ClientWidth, layout.ClientHeight);
  else
    window->setFixedSize(layout.ClientWidth, layout.ClientHeight);
  for (const TControl& c : layout.Controls) {
    // findChild sees only widgets already made and named, so a parent must stand before its
    // children in the table.
    QWidget* parent = c.Parent.empty() ? window : Control<QWidget>(window, c.Parent);
    QWidget* w = Make(c, parent);
    w->setObjectName(Utf8(c.Name));
    // The font is set before adjustSize below, which measures the text with it.
    SetTextLook(w, c.FontHeight, ColourOf(c.Colour));
    w->setEnabled(c.Enabled);
    // Make leaves the focus policy of these three list kinds alone, so the table's tab stop is
    // applied here.
    if (c.Kind == TControlKind::DriveComboBox || c.Kind == TControlKind::FileListBox ||
        c.Kind == TControlKind::DirectoryListBox)
      w->setFocusPolicy(c.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (c.SizedToText) {
      w->move(c.Bounds.Left, c.Bounds.Top);
      w->adjustSize();
    } else {
      w->setGeometry(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width, c.Bounds.Height);
    }
  }
}

void SetTabOrder(QWidget* window, const TWindowLayout& layout) {
  QWidget* previous = nullptr;
  // Skipped kinds leave previous untouched, so with an edit, a label and a button in sequence the
  // edit links straight to the button.
  for (const TControl* c : TabSequence(layout)) {
    if (!TakesFocus(c->Kind)) continue;
    QWidget* w = Control<QWidget>(window, c->Name);
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace rollcoater
