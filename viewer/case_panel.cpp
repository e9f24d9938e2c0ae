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
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/run_control.h"
#include "report/number_text.h"
#include "ui/windows/keyboard_return.h"
#include "viewer/figure_text.h"
#include "viewer/output_bytes.h"

namespace rollcoater {
namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "Mu (Pa.s)", or "Mu (Pa.s^n)" while n is a number other than 1.
QString LabelText(int input, TCoaterCase c) {
  if (!std::isfinite(c.n)) c.n = 1;
  const TInputInfo& in = Inputs[static_cast<std::size_t>(input)];
  const std::string_view unit = InputUnit(c, input);
  return unit.empty() ? Text(in.Name) : QStringLiteral("%1 (%2)").arg(Text(in.Name), Text(unit));
}

// The quantity of a complete result, as the target solve measures it.
double QuantityOf(TTargetQuantity q, const TLiveResult& r) { return TargetResult(q).Value(LiveCaseResults(r)); }

void SetMessage(QLabel* label, const QString& text, bool problem) {
  label->setText(text);
  label->setStyleSheet(problem ? QStringLiteral("color: #b00000") : QString());
}

// An empty field of the find row shows, greyed, the value it stands for in
// four digits; its tooltip has every digit.
void SetHint(QLineEdit* field, std::optional<double> v, const QString& about) {
  field->setPlaceholderText(v ? QString::fromStdString(EngineeringText(*v)) : QString());
  field->setToolTip(v ? QStringLiteral("%1: %2").arg(about, QString::fromStdString(LiveNumberText(*v))) : about);
}

// A field shows its value from the first digit, however narrow it is.
void SetField(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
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
      findMessage_(new QLabel(this)) {
  // Answers of the worker thread are shown on this one, through the event loop.
  controller_ = std::make_unique<TLiveController>(
      std::make_unique<TThreadWorker>(),
      [this](std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); },
      [this] { Showing(); });

  message_->setObjectName(QStringLiteral("CaseMessage"));
  message_->setWordWrap(true);  // stays in place, empty, so that the panel does not jump

  load_->setText(tr("Load inputs"));
  load_->setObjectName(QStringLiteral("LoadInputs"));
  load_->setFocusPolicy(Qt::StrongFocus);
  load_->setToolTip(tr("Take the inputs from an open results file"));
  load_->setPopupMode(QToolButton::InstantPopup);
  load_->setMenu(new QMenu(load_));
  connect(load_->menu(), &QMenu::aboutToShow, this, &TCasePanel::FillLoadMenu);
  save_ = new QPushButton(tr("Save results file..."), this);
  save_->setObjectName(QStringLiteral("SaveResults"));
  QPushButton* save = save_;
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

  for (int i = 0; i < InputCount; ++i) fields_[i]->setText(Text(rollcoater::Inputs[i].InitialText));
  PlaceSliders();
  Recompute();
  // The keyboard goes through the panel as it reads: each field, its slider,
  // then the buttons and the search.
  std::vector<QWidget*> order;
  for (int i = 0; i < InputCount; ++i) order.insert(order.end(), {fields_[i], sliders_[i]});
  order.insert(order.end(), {load_, save, vary_, quantity_, target_, lo_, hi_, find_});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

TCasePanel::~TCasePanel() { controller_.reset(); }  // joins the worker while the panel still exists

QWidget* TCasePanel::NewInputsBox() {
  auto* box = new QGroupBox(tr("Inputs"), this);
  auto* grid = new QGridLayout(box);
  grid->setColumnStretch(1, 1);  // the fields grow first, up to every digit of a found value
  for (int i = 0; i < InputCount; ++i) {
    const TInputInfo& in = rollcoater::Inputs[i];
    const QString name = Text(in.Name);
    auto* label = labels_[i] = new QLabel(LabelText(i, DefaultInputs()), box);
    fields_[i] = new QLineEdit(box);
    fields_[i]->setObjectName(name);
    fields_[i]->setMinimumWidth(fields_[i]->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000")) + 10);
    // Room for every digit of a value a search found (17 significant, as "-25.777862050948347").
    fields_[i]->setMaximumWidth(fields_[i]->fontMetrics().horizontalAdvance(QStringLiteral("-00.000000000000000")) + 16);
    label->setBuddy(fields_[i]);
    sliders_[i] = new QSlider(Qt::Horizontal, box);
    sliders_[i]->setRange(0, SliderSteps);
    sliders_[i]->setPageStep(SliderSteps / 20);
    sliders_[i]->setMinimumWidth(80);
    sliders_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // the room its field leaves
    // What the input is, from the table of inputs; n with its range and what it makes of Mu.
    QString what = Text(in.Description);
    if (i == InputIndex("n")) {
      TCoaterCase powerLaw = DefaultInputs();
      powerLaw.n = MaxFlowIndex;
      what = tr("%1, %2 to %3; when it is not 1, Mu is the consistency K (%4)")
                 .arg(what)
                 .arg(MinFlowIndex)
                 .arg(MaxFlowIndex)
                 .arg(Text(InputUnit(powerLaw, InputIndex("Mu"))));
    }
    label->setToolTip(what);
    sliders_[i]->setToolTip(what);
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
  for (TVariedInput v : VariedInputs) vary_->addItem(Text(VariedInputName(v)));
  for (TTargetQuantity q : TargetQuantities) quantity_->addItem(Text(TargetQuantityName(q)));
  target_->setObjectName(QStringLiteral("FindTarget"));
  // Room for any four-digit hint, exponent and sign included.
  target_->setMinimumWidth(target_->fontMetrics().horizontalAdvance(QStringLiteral("-888.8e-18")) + 16);
  vary_->setObjectName(QStringLiteral("FindVary"));
  quantity_->setObjectName(QStringLiteral("FindQuantity"));
  lo_->setObjectName(QStringLiteral("BracketLo"));
  hi_->setObjectName(QStringLiteral("BracketHi"));
  find_ = new QPushButton(tr("Find"), box);
  find_->setObjectName(QStringLiteral("Find"));
  QPushButton* find = find_;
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
  for (int i = 0; i < InputCount; ++i) {
    const std::optional<double> v = ParseNumber(fields_[i]->text().toStdString(), '.');
    LiveInput(c, i) = v ? *v : std::numeric_limits<double>::quiet_NaN();
  }
  return c;
}

void TCasePanel::SetInputs(const TCoaterCase& c) {
  for (int i = 0; i < InputCount; ++i) SetField(fields_[i], QString::fromStdString(LiveNumberText(LiveInput(c, i))));
  PlaceSliders();
  Recompute();
}

// The sliders follow the fields; X2's range follows the radii.
void TCasePanel::PlaceSliders() {
  const TCoaterCase c = Inputs();
  for (int i = 0; i < InputCount; ++i) {
    const QSignalBlocker quiet(sliders_[i]);
    sliders_[i]->setValue(SliderPosition(LiveInput(c, i), LiveSliderRange(i, c)));
  }
}

void TCasePanel::FieldEdited(int) {
  PlaceSliders();
  Recompute();
}

void TCasePanel::SliderMoved(int input, int position) {
  const TSliderRange range = LiveSliderRange(input, Inputs());
  const TInputInfo& in = rollcoater::Inputs[input];
  // An optional input's default lies on its slider exactly: n = 1, the Newtonian liquid, is reached again.
  const double v =
      in.Optional && position == SliderPosition(in.Default, range) ? in.Default : SliderValue(position, range);
  SetField(fields_[input], QString::fromStdString(LiveNumberText(v)));
  if (input <= 1) PlaceSliders();  // the radii set X2's range
  Recompute();
}

void TCasePanel::Recompute() { controller_->SetInputs(Inputs()); }

// Shows what the controller has: the message of the newest result or of the
// calculation under way, a value a search found, the search's message.
void TCasePanel::Showing() {
  const TLiveController& c = *controller_;
  if (const auto found = c.Found()) {
    SetField(fields_[VariedInputIndex(found->first)], QString::fromStdString(LiveNumberText(found->second)));
    PlaceSliders();
  }
  // The fields of a broken input rule are framed in the message's red; Mu's
  // unit follows n. Only what changes is set: a style sheet costs a restyle.
  const TCoaterCase inputs = Inputs();
  for (int i = 0; i < InputCount; ++i) {
    const bool broken = std::find(c.Shown().Broken.begin(), c.Shown().Broken.end(), rollcoater::Inputs[i].Name) !=
                        c.Shown().Broken.end();
    const QString style = broken ? QStringLiteral("QLineEdit { border: 2px solid #b00000; }") : QString();
    if (fields_[i]->styleSheet() != style) fields_[i]->setStyleSheet(style);
    fields_[i]->setToolTip(broken ? QString::fromStdString(c.Shown().Failure) : QString());
    const QString label = LabelText(i, inputs);
    if (labels_[i]->text() != label) labels_[i]->setText(label);
  }
  if (c.Finding()) SetMessage(findMessage_, tr("Searching..."), false);
  else SetMessage(findMessage_, QString::fromStdString(c.FindMessage()), c.FindFailed());
  if (!c.Shown().Complete() && !c.Calculating()) SetMessage(message_, QString::fromStdString(c.Shown().Failure), true);
  else if (c.Calculating()) SetMessage(message_, tr("Calculating..."), false);
  else SetMessage(message_, QString(), false);
  UpdateHints();
  emit Changed();
}

TOpenFile TCasePanel::Entry() const {
  TOpenFile e;
  e.Path = name_;
  e.Live = true;
  e.Colour = colour_;
  const TLiveResult& shown = controller_->Shown();
  const std::optional<TLiveResult>& good = controller_->Good();
  e.State = shown.Complete() ? TFileState::Complete : TFileState::Failed;
  const TLiveResult& r = good ? *good : shown;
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
  SetHint(lo_, lo, tr("One end of the range searched; empty"));
  SetHint(hi_, hi, tr("The other end of the range searched; empty"));
  const std::optional<TLiveResult>& good = controller_->Good();
  SetHint(target_, good ? std::optional<double>(QuantityOf(*q, *good)) : std::nullopt, tr("The last complete result"));
}

void TCasePanel::Find() {
  const auto v = ParseVariedInput(vary_->currentText().toStdString());
  const auto q = ParseTargetQuantity(quantity_->currentText().toStdString());
  if (!v || !q) return;
  TTargetRequest request;
  request.Fixed = Inputs();
  request.Rules = TInputRules::Physical;  // the live case's own rules: no negative radius, gap or viscosity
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
  controller_->Find(request);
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
  return WriteOutputBytes(path, bytes);
}

void TCasePanel::ChooseAndSave() {
  const TKeyboardReturn back(this);
  const QString path = QFileDialog::getSaveFileName(this, tr("Save results file"),
                                                    QDir::current().filePath(QStringLiteral("result.txt")),
                                                    tr("Results files (*.txt);;All files (*)"));
  if (path.isEmpty()) return;
  const QString error = SaveResultsFile(path);
  SetMessage(message_, error.isEmpty() ? tr("Wrote %1").arg(path) : tr("Not saved: %1").arg(error), !error.isEmpty());
}

}  // namespace rollcoater
