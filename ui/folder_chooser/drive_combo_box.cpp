#include "ui/folder_chooser/drive_combo_box.h"

namespace rollcoater {

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(ChooserGlyphSize, ChooserGlyphSize));
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString root = itemData(index).toString();
    if (root != Selected) emit DriveChosen(root);
  });
}

void TDriveComboBox::SetDrives(const QList<TDrive>& drives) {
  DriveList = drives;
  clear();
  for (const TDrive& drive : drives) addItem(DriveIcon(drive.Kind), drive.Root, drive.Root);
  SelectDrive(Selected);
}

void TDriveComboBox::SelectDrive(const QString& root) {
  Selected = root;
  setCurrentIndex(findData(root));
}

}  // namespace rollcoater
