#include "viewer/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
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

bool Drawable(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("png") || suffix == QLatin1String("svg");
}

}  // namespace

TExportDialog::TExportDialog(const TExportOptions& start, QWidget* parent)
    : QDialog(parent),
      path_(new QLineEdit(start.Path, this)),
      width_(new QSpinBox(this)),
      height_(new QSpinBox(this)),
      scale_(new QComboBox(this)),
      annotations_(new QCheckBox(tr("&Label the extremes and the gaps (Pmax, Pmin, H0, H1)"), this)) {
  setWindowTitle(tr("Export figure"));
  path_->setObjectName(QStringLiteral("ExportPath"));
  path_->setToolTip(tr("A .png picture or an .svg drawing"));
  auto* browse = new QPushButton(tr("&Browse..."), this);
  connect(browse, &QPushButton::clicked, this, &TExportDialog::Browse);
  auto* file = new QHBoxLayout;
  file->addWidget(path_, 1);
  file->addWidget(browse);

  for (QSpinBox* s : {width_, height_}) {
    s->setRange(400, 8000);
    s->setSingleStep(100);
    s->setSuffix(tr(" px"));
  }
  width_->setValue(start.Size.width());
  height_->setValue(start.Size.height());
  auto* size = new QHBoxLayout;
  size->addWidget(width_);
  size->addWidget(new QLabel(QStringLiteral("\u00d7"), this));
  size->addWidget(height_);
  size->addStretch();
  for (int s : {1, 2, 3, 4}) scale_->addItem(tr("%1\u00d7 (%2 dpi on paper at 96 dpi)").arg(s).arg(96 * s), s);
  scale_->setCurrentIndex(std::max(0, scale_->findData(static_cast<int>(start.Scale))));
  scale_->setToolTip(tr("Device pixels per pixel of a PNG; an SVG is drawn to scale"));

  const QString names[] = {tr("&Pressure"), tr("&Gap"), tr("&Velocity profiles"), tr("&Flow map"), tr("&Key figures")};
  auto* panelRow = new QHBoxLayout;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = new QCheckBox(names[i], this);
    panels_[i]->setChecked(start.Panels & (1u << i));
    connect(panels_[i], &QCheckBox::toggled, this, &TExportDialog::Check);
    panelRow->addWidget(panels_[i]);
  }
  annotations_->setChecked(start.Annotations);

  auto* form = new QFormLayout;
  form->addRow(tr("&File:"), file);
  form->addRow(tr("&Size:"), size);
  form->addRow(tr("&Resolution:"), scale_);
  form->addRow(tr("Panels:"), panelRow);
  form->addRow(QString(), annotations_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(tr("&Export"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(path_, &QLineEdit::textChanged, this, &TExportDialog::Check);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  Check();
}

void TExportDialog::Browse() {
  const TKeyboardReturn back(this);
  const QString path = QFileDialog::getSaveFileName(this, tr("Export figure"), path_->text(),
                                                    tr("PNG pictures (*.png);;SVG drawings (*.svg)"));
  if (!path.isEmpty()) path_->setText(path);
}

// Something to draw, into a file of a kind the figure is written as.
void TExportDialog::Check() {
  bool any = false;
  for (const QCheckBox* c : panels_) any = any || c->isChecked();
  ok_->setEnabled(any && Drawable(path_->text()));
}

TExportOptions TExportDialog::Options() const {
  TExportOptions o;
  o.Path = path_->text();
  o.Size = QSize(width_->value(), height_->value());
  o.Scale = scale_->currentData().toInt();
  o.Panels = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i]->isChecked()) o.Panels |= 1u << i;
  o.Annotations = annotations_->isChecked();
  return o;
}

}  // namespace rollcoater
