#pragma once
// File > Export...: the page's width and height in millimetres, its text in
// points, a PNG's resolution in dpi, its panels, and whether its marks are labelled.
#include <QDialog>

#include <array>

#include "viewer/page_painter.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace rollcoater {

struct TExportOptions {
  QString Path;                // .png, .svg or .pdf
  TPageOptions Page;
  unsigned Panels = PanelAll;  // TPanel flags
  bool Annotations = true;
};

class TExportDialog : public QDialog {
  Q_OBJECT
public:
  // `panels`: offer the results page's panels (a sweep's chart has one).
  TExportDialog(const TExportOptions& start, bool panels = true, QWidget* parent = nullptr);
  TExportOptions Options() const;

private:
  void Browse();
  void Check();

  bool panelsOffered_;
  QLineEdit* path_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QDoubleSpinBox* font_;
  QSpinBox* dpi_;
  std::array<QCheckBox*, 5> panels_{};
  QCheckBox* annotations_;
  class QPushButton* ok_;
};

}  // namespace rollcoater
