/*
 * Keeps the list of drives and the selected root, and paints the closed box itself. The selected
 * root is stored apart from the combo box's current index: a user's choice moves the index and
 * emits a signal, but the stored root changes only through SelectDrive.
 */
#include "ui/folder_chooser/drive_combo_box.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/folder_chooser/list_row_delegate.h"

namespace rollcoater {

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(ChooserGlyphSize, ChooserGlyphSize));
  // QComboBox emits activated for user choices only, so setting the index from code does not ask
  // to open a drive.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString root = itemData(index).toString();
    if (root != Selected) emit DriveChosen(root);
  });
}

void TDriveComboBox::SetDrives(const QList<TDrive>& drives) {
  DriveList = drives;
  clear();
  for (const TDrive& drive : drives) addItem(DriveIcon(drive.Kind), drive.Root, drive.Root);
  // Clearing lost the index, so the stored root is looked up again; if it is no longer listed,
  // findData gives -1 and no entry is current.
  SelectDrive(Selected);
}

void TDriveComboBox::SelectDrive(const QString& root) {
  Selected = root;
  setCurrentIndex(findData(root));
}

// The style draws the box, its arrow and the glyph; the name follows on the
// baseline of the box's inside, clipped to the inside only.
void TDriveComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QString text = option.currentText;
  // With the text taken out, the style draws the glyph alone and the name is not painted twice.
  option.currentText.clear();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  if (text.isEmpty()) return;
  QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (!option.currentIcon.isNull()) field.setLeft(field.left() + option.iconSize.width() + 4);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  // A box 24 high with a frame of 2 leaves 20 pixels for the name.
  const QRect inside(field.left() + 1, frame, field.width() - 2, height() - 2 * frame);
  const QFontMetrics metrics(font());
  painter.setClipRect(inside);
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(QPoint(inside.left(), RowBaseline(inside.top(), inside.height(), metrics)),
                   metrics.elidedText(text, Qt::ElideRight, inside.width()));
}

}  // namespace rollcoater
