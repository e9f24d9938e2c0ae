#include "viewer/case_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "app/run_control.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The quantity of a complete result, as the target solve measures it.
double QuantityOf(TTargetQuantity q, const TLiveResult& r) {
  const TResultsData& d = *r.Data;
  switch (q) {
    case TTargetQuantity::Hr: return d.Hr;
    case TTargetQuantity::Qr: return d.Qr;
    case TTargetQuantity::H1: return d.H.back();
    case TTargetQuantity::X1: return d.X.back();
    case TTargetQuantity::Pmax: return r.Summary.Pmax;
    case TTargetQuantity::F: break;
  }
  return r.Summary.F;
}

void SetMessage(QLabel* label, const QString& text, bool problem) {
  label->setText(text);
  label->setStyleSheet(problem ? QStringLiteral("color: #b00000") : QString());
}

}  // namespace

TCasePanel::TCasePanel(const TResultsSet& files, const QString& name, const QColor& colour, QWidget* parent)
    : QWidget(parent),
      files_(files),
      name_(name),
      colour_(colour),
      message_(new QLabel(this)),
      load_(new QToolButton(this)),
      quantity_(new QComboBox(this)),
      target_(new QLineEdit(this)),
      vary_(new QComboBox(this)),
      lo_(new QLineEdit(this)),
      hi_(new QLineEdit(this)),
      findMessage_(new QLabel(this)),
      grid_(std::make_unique<TSolutionGrid>()) {
  // Results come on the worker thread and are shown on this one; a panel that
  // is gone receives nothing.
  calculator_ = std::make_unique<TLiveCalculator>([this](std::uint64_t generation, const TLiveResult& r) {
    QMetaObject::invokeMethod(this, [this, generation, r] { Received(generation, r); }, Qt::QueuedConnection);
  });

  message_->setObjectName(QStringLiteral("CaseMessage"));
  message_->setWordWrap(true);  // stays in place, empty, so that the panel does not jump

  load_->setText(tr("Load inputs"));
  load_->setToolTip(tr("Take the inputs from an open results file"));
  load_->setPopupMode(QToolButton::InstantPopup);
  load_->setMenu(new QMenu(load_));
  connect(load_->menu(), &QMenu::aboutToShow, this, &TCasePanel::FillLoadMenu);
  auto* save = new QPushButton(tr("Save results file..."), this);
  connect(save, &QPushButton::clicked, this, &TCasePanel::ChooseAndSave);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(load_);
  buttons->addWidget(save);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewInputsBox());
  layout->addWidget(message_);
  layout->addLayout(buttons);
  layout->addWidget(NewFindBox());
  layout->addStretch();

  for (int i = 0; i < 7; ++i) fields_[i]->setText(Text(rollcoater::Inputs[i].InitialText));
  PlaceSliders();
  Recompute();
}

TCasePanel::~TCasePanel() { calculator_.reset(); }  // joins the worker while the panel still exists

QWidget* TCasePanel::NewInputsBox() {
  auto* box = new QGroupBox(tr("Inputs"), this);
  auto* grid = new QGridLayout(box);
  for (int i = 0; i < 7; ++i) {
    const QString name = Text(rollcoater::Inputs[i].Name);
    auto* label = new QLabel(QStringLiteral("%1 (%2)").arg(name, Text(rollcoater::Inputs[i].Unit)), box);
    fields_[i] = new QLineEdit(box);
    fields_[i]->setObjectName(name);
    fields_[i]->setMaximumWidth(150);
    label->setBuddy(fields_[i]);
    sliders_[i] = new QSlider(Qt::Horizontal, box);
    sliders_[i]->setRange(0, SliderSteps);
    sliders_[i]->setPageStep(SliderSteps / 20);
    sliders_[i]->setMinimumWidth(140);
    grid->addWidget(label, i, 0);
    grid->addWidget(fields_[i], i, 1);
    grid->addWidget(sliders_[i], i, 2);
    connect(fields_[i], &QLineEdit::textEdited, this, [this, i] { FieldEdited(i); });
    connect(sliders_[i], &QSlider::valueChanged, this, [this, i](int position) { SliderMoved(i, position); });
  }
  return box;
}

QWidget* TCasePanel::NewFindBox() {
  auto* box = new QGroupBox(tr("Find an input for a wanted result"), this);
  for (TVariedInput v : {TVariedInput::U2, TVariedInput::X2, TVariedInput::U1, TVariedInput::H0})
    vary_->addItem(Text(VariedInputName(v)));
  for (TTargetQuantity q : {TTargetQuantity::Hr, TTargetQuantity::Qr, TTargetQuantity::H1, TTargetQuantity::X1,
                            TTargetQuantity::Pmax, TTargetQuantity::F})
    quantity_->addItem(Text(TargetQuantityName(q)));
  target_->setObjectName(QStringLiteral("FindTarget"));
  lo_->setObjectName(QStringLiteral("BracketLo"));
  hi_->setObjectName(QStringLiteral("BracketHi"));
  lo_->setToolTip(tr("One end of the range searched; empty: the value shown"));
  hi_->setToolTip(tr("The other end of the range searched; empty: the value shown"));
  auto* find = new QPushButton(tr("Find"), box);
  findMessage_->setObjectName(QStringLiteral("FindMessage"));
  findMessage_->setWordWrap(true);
  findMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(tr("Find"), box), 0, 0);
  grid->addWidget(vary_, 0, 1);
  grid->addWidget(new QLabel(tr("for"), box), 0, 2);
  grid->addWidget(quantity_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("="), box), 0, 4);
  grid->addWidget(target_, 0, 5);
  grid->addWidget(new QLabel(tr("between"), box), 1, 0);
  grid->addWidget(lo_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(tr("and"), box), 1, 3);
  grid->addWidget(hi_, 1, 4, 1, 2);
  grid->addWidget(find, 2, 5);
  grid->addWidget(findMessage_, 3, 0, 1, 6);
  connect(find, &QPushButton::clicked, this, &TCasePanel::Find);
  connect(target_, &QLineEdit::returnPressed, this, &TCasePanel::Find);
  connect(vary_, &QComboBox::currentIndexChanged, this, &TCasePanel::UpdateHints);
  connect(quantity_, &QComboBox::currentIndexChanged, this, &TCasePanel::UpdateHints);
  return box;
}

TCoaterCase TCasePanel::Inputs() const {
  TCoaterCase c;
  for (int i = 0; i < 7; ++i) {
    const std::optional<double> v = ParseNumber(fields_[i]->text().toStdString(), '.');
    LiveInput(c, i) = v ? *v : std::numeric_limits<double>::quiet_NaN();
  }
  return c;
}

void TCasePanel::SetInputs(const TCoaterCase& c) {
  for (int i = 0; i < 7; ++i) fields_[i]->setText(QString::fromStdString(LiveNumberText(LiveInput(c, i))));
  PlaceSliders();
  Recompute();
}

// The sliders follow the fields; X2's range follows the radii.
void TCasePanel::PlaceSliders() {
  const TCoaterCase c = Inputs();
  for (int i = 0; i < 7; ++i) {
    const QSignalBlocker quiet(sliders_[i]);
    sliders_[i]->setValue(SliderPosition(LiveInput(c, i), LiveSliderRange(i, c)));
  }
}

void TCasePanel::FieldEdited(int) {
  PlaceSliders();
  Recompute();
}

void TCasePanel::SliderMoved(int input, int position) {
  const double v = SliderValue(position, LiveSliderRange(input, Inputs()));
  fields_[input]->setText(QString::fromStdString(LiveNumberText(v)));
  if (input <= 1) PlaceSliders();  // the radii set X2's range
  Recompute();
}

void TCasePanel::Recompute() {
  const TCoaterCase c = Inputs();
  const std::uint64_t request = ++requested_;
  if (std::isfinite(c.X2) && -c.X2 > WorkerBeyondCm && CheckCase(c, TInputRules::Physical).Ok()) {
    waiting_[calculator_->Request(c)] = request;
    SetMessage(message_, tr("Calculating..."), false);
    return;
  }
  ShowResult(request, ComputeLiveCase(c, *grid_));
}

void TCasePanel::Received(std::uint64_t calculation, const TLiveResult& r) {
  const auto it = waiting_.find(calculation);
  if (it == waiting_.end()) return;
  const std::uint64_t request = it->second;
  // Requests the calculator skipped will never be answered.
  waiting_.erase(waiting_.begin(), std::next(it));
  ShowResult(request, r);
}

bool TCasePanel::ShowResult(std::uint64_t generation, const TLiveResult& r) {
  if (generation <= shownGeneration_) return false;  // a newer result is on show
  shownGeneration_ = generation;
  shown_ = r;
  if (r.Complete()) good_ = r;
  if (!r.Complete()) SetMessage(message_, QString::fromStdString(r.Failure), true);
  else if (generation < requested_ && !waiting_.empty()) SetMessage(message_, tr("Calculating..."), false);
  else SetMessage(message_, QString(), false);
  UpdateHints();
  emit Changed();
  return true;
}

TOpenFile TCasePanel::Entry() const {
  TOpenFile e;
  e.Path = name_;
  e.Live = true;
  e.Colour = colour_;
  e.State = shown_.Complete() ? TFileState::Complete : TFileState::Failed;
  const TLiveResult& r = good_ ? *good_ : shown_;
  e.Data = r.Data;
  e.Figures = LiveKeyFigures(r);
  return e;
}

// The find row's empty fields show what an empty field stands for.
void TCasePanel::UpdateHints() {
  const auto v = ParseVariedInput(vary_->currentText().toStdString());
  const auto q = ParseTargetQuantity(quantity_->currentText().toStdString());
  if (!v || !q) return;
  const auto [lo, hi] = LiveTargetBracket(*v, Inputs());
  lo_->setPlaceholderText(QString::fromStdString(LiveNumberText(lo)));
  hi_->setPlaceholderText(QString::fromStdString(LiveNumberText(hi)));
  target_->setPlaceholderText(good_ ? QString::fromStdString(LiveNumberText(QuantityOf(*q, *good_))) : QString());
}

void TCasePanel::Find() {
  const auto v = ParseVariedInput(vary_->currentText().toStdString());
  const auto q = ParseTargetQuantity(quantity_->currentText().toStdString());
  if (!v || !q) return;
  TTargetRequest request;
  request.Fixed = Inputs();
  request.Quantity = *q;
  request.Vary = *v;
  const auto [lo, hi] = LiveTargetBracket(*v, request.Fixed);
  const auto number = [](const QLineEdit* field, double empty) -> std::optional<double> {
    if (field->text().trimmed().isEmpty()) return empty;
    return ParseNumber(field->text().trimmed().toStdString(), '.');
  };
  const std::optional<double> target = ParseNumber(target_->text().trimmed().toStdString(), '.');
  const std::optional<double> from = number(lo_, lo), to = number(hi_, hi);
  if (!target || !from || !to) {
    SetMessage(findMessage_, tr("The target and the ends of the range must be numbers (with \".\")."), true);
    return;
  }
  request.Target = *target;
  request.Lo = *from;
  request.Hi = *to;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TTargetResult r = SolveForTarget(request, *grid_);
  QApplication::restoreOverrideCursor();
  SetMessage(findMessage_, QString::fromStdString(TargetMessage(r, '.')), !r.Found());
  if (!r.Found()) return;
  const int field = VariedInputIndex(*v);
  fields_[field]->setText(QString::fromStdString(LiveNumberText(r.At.Input)));
  PlaceSliders();
  Recompute();
}

bool TCasePanel::LoadInputsFrom(int index) {
  const auto& files = files_.Files();
  if (index < 0 || index >= static_cast<int>(files.size())) return false;
  const TOpenFile& f = files[static_cast<std::size_t>(index)];
  if (!f.Data) return false;
  SetInputs(f.Data->Inputs);
  return true;
}

void TCasePanel::FillLoadMenu() {
  QMenu* menu = load_->menu();
  menu->clear();
  const auto& files = files_.Files();
  bool any = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].Data) continue;
    any = true;
    const int index = static_cast<int>(i);
    menu->addAction(files[i].Name(), this, [this, index] { LoadInputsFrom(index); })->setToolTip(files[i].Path);
  }
  if (!any) menu->addAction(tr("(no complete file open)"))->setEnabled(false);
}

QString TCasePanel::SaveResultsFile(const QString& path) {
  std::string why;
  const std::string bytes = LiveResultsFileBytes(Inputs(), '.', &why);
  if (bytes.empty()) return QString::fromStdString(why);
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return out.errorString();
  out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (!out.commit()) return out.errorString();
  return {};
}

void TCasePanel::ChooseAndSave() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Save results file"),
                                                    QDir::current().filePath(QStringLiteral("result.txt")),
                                                    tr("Results files (*.txt);;All files (*)"));
  if (path.isEmpty()) return;
  const QString error = SaveResultsFile(path);
  SetMessage(message_, error.isEmpty() ? tr("Wrote %1").arg(path) : tr("Not saved: %1").arg(error), !error.isEmpty());
}

}  // namespace rollcoater
