#pragma once
// File > Export...: the size, resolution and panels of a static figure of
// the page, and whether its marks are labelled.
#include <QDialog>

#include <array>

#include "viewer/results_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace rollcoater {

struct TExportOptions {
  QString Path;                // .png or .svg
  QSize Size{1200, 800};       // in pixels of the figure's layout
  qreal Scale = 2;             // device pixels per layout pixel of a PNG
  unsigned Panels = PanelAll;  // TPanel flags
  bool Annotations = true;
};

class TExportDialog : public QDialog {
  Q_OBJECT
public:
  TExportDialog(const TExportOptions& start, QWidget* parent = nullptr);
  TExportOptions Options() const;

private:
  void Browse();
  void Check();

  QLineEdit* path_;
  QSpinBox* width_;
  QSpinBox* height_;
  QComboBox* scale_;
  std::array<QCheckBox*, 5> panels_{};
  QCheckBox* annotations_;
  class QPushButton* ok_;
};

}  // namespace rollcoater
