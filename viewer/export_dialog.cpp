/*
 * Builds a form from a set of page options and reads it back into a fresh set once the user
 * accepts. The constructor fills the widgets from its start values; from then on the widgets hold
 * the state, and Options() may be called at any time to collect it. Edits to the path and toggles
 * of the panel boxes run Check(), which decides whether the export button can be pressed. Nothing
 * is drawn or written here: the caller acts on the returned options.
 */
#include "viewer/export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/windows/keyboard_return.h"

namespace rollcoater {
namespace {

// A label whose mnemonic moves the keyboard to `buddy`.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TExportDialog::TExportDialog(const TExportOptions& start, bool panels, QWidget* parent)
    : QDialog(parent),
      panelsOffered_(panels),
      path_(new QLineEdit(start.Path, this)),
      width_(new QDoubleSpinBox(this)),
      height_(new QDoubleSpinBox(this)),
      font_(new QDoubleSpinBox(this)),
      dpi_(new QSpinBox(this)),
      annotations_(new QCheckBox(tr("&Label the extremes and the gaps (Pmax, Pmin, H0, H1)"), this)) {
  setWindowTitle(tr("Export figure"));
  path_->setObjectName(QStringLiteral("ExportPath"));
  path_->setToolTip(tr("A .png picture, or an .svg or .pdf drawing with text as text"));
  auto* browse = new QPushButton(tr("&Browse..."), this);
  connect(browse, &QPushButton::clicked, this, &TExportDialog::Browse);
  auto* file = new QHBoxLayout;
  file->addWidget(path_, 1);
  file->addWidget(browse);

  width_->setObjectName(QStringLiteral("ExportWidth"));
  width_->setRange(MinPageMm, MaxPageMm);
  width_->setDecimals(0);
  width_->setSuffix(tr(" mm"));
  // Set after the range and the decimals, since a spin box clamps and rounds to those in force; a
  // fractional width comes back as whole millimetres.
  width_->setValue(start.Page.WidthMm);
  width_->setToolTip(tr("The page's width: 170 mm is a report's text width"));
  height_->setObjectName(QStringLiteral("ExportHeight"));
  // The extra step below MinPageMm stands for an automatic height: at its minimum the box shows
  // the special text instead of a number. Were MinPageMm 50, the box would hold 49, and Options()
  // would turn that back into 0.
  height_->setRange(MinPageMm - 1, MaxPageMm);
  height_->setDecimals(0);
  height_->setSuffix(tr(" mm"));
  height_->setSpecialValueText(tr("as the panels need"));
  height_->setValue(start.Page.HeightMm > 0 ? start.Page.HeightMm : height_->minimum());
  auto* size = new QHBoxLayout;
  size->addWidget(width_);
  size->addWidget(Label(tr("&Height:"), height_, this));
  size->addWidget(height_);
  size->addStretch();
  font_->setObjectName(QStringLiteral("ExportFont"));
  font_->setRange(MinFontPt, MaxFontPt);
  font_->setDecimals(1);
  font_->setSingleStep(0.5);
  font_->setSuffix(tr(" pt"));
  font_->setValue(start.Page.FontPt);
  dpi_->setObjectName(QStringLiteral("ExportDpi"));
  dpi_->setRange(MinDpi, MaxDpi);
  dpi_->setSingleStep(50);
  dpi_->setSuffix(tr(" dpi"));
  dpi_->setValue(start.Page.Dpi);
  dpi_->setToolTip(tr("A PNG's pixels per inch on paper; SVG and PDF are drawn to scale"));

  // In the order of the panel bits: box i stands for bit 1 << i, so a start value of 5 ticks
  // Pressure and Velocity profiles. The mnemonics differ from those of the other fields.
  const QString names[] = {tr("&Pressure"), tr("&Gap"), tr("&Velocity profiles"), tr("Flow &map"), tr("&Key figures")};
  auto* panelRow = new QHBoxLayout;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = new QCheckBox(names[i], this);
    panels_[i]->setChecked(start.Panels & (1u << i));
    panels_[i]->setVisible(panels);
    // Connected after setChecked, because Check() uses ok_, which is not set until the button box
    // exists.
    connect(panels_[i], &QCheckBox::toggled, this, &TExportDialog::Check);
    panelRow->addWidget(panels_[i]);
  }
  annotations_->setChecked(start.Annotations);
  annotations_->setVisible(panels);

  auto* form = new QFormLayout;
  // The field is a layout, for which addRow sets no buddy, so the label is given its own.
  form->addRow(Label(tr("&File:"), path_, this), file);
  form->addRow(Label(tr("&Width:"), width_, this), size);
  form->addRow(Label(tr("&Text:"), font_, this), font_);
  form->addRow(Label(tr("&Resolution:"), dpi_, this), dpi_);
  if (panels) {
    form->addRow(tr("Panels:"), panelRow);
    form->addRow(QString(), annotations_);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(tr("&Export"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(path_, &QLineEdit::textChanged, this, &TExportDialog::Check);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Brings the buttons in line with the start values, which raised no signal.
  Check();
}

void TExportDialog::Browse() {
  const TKeyboardReturn back(this);
  const QString path = QFileDialog::getSaveFileName(this, tr("Export figure"), path_->text(),
                                                    tr("PNG pictures (*.png);;SVG drawings (*.svg);;PDF documents (*.pdf)"));
  // A cancelled dialog gives an empty path and leaves the old one; a new text runs Check() through
  // textChanged.
  if (!path.isEmpty()) path_->setText(path);
}

// Something to draw, into a file of a kind the page is written as.
void TExportDialog::Check() {
  bool any = false;
  // Without offered panels the hidden boxes don't count, so the path alone decides.
  for (const QCheckBox* c : panels_) any = any || c->isChecked() || !panelsOffered_;
  const std::optional<TPageFormat> format = PageFormatOf(path_->text());
  ok_->setEnabled(any && format.has_value());
  // An unknown ending gives an empty optional, which equals no format, so the resolution is
  // disabled then too.
  dpi_->setEnabled(format == TPageFormat::Png);
}

TExportOptions TExportDialog::Options() const {
  TExportOptions o;
  o.Path = path_->text();
  o.Page.WidthMm = width_->value();
  o.Page.HeightMm = height_->value() < MinPageMm ? 0 : height_->value();
  o.Page.FontPt = font_->value();
  o.Page.Dpi = dpi_->value();
  // Cleared first, as the default has panels set. Hidden boxes keep their ticks, so their start
  // bits come back.
  o.Panels = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i]->isChecked()) o.Panels |= 1u << i;
  o.Annotations = annotations_->isChecked();
  return o;
}

}  // namespace rollcoater
