#include "ui/windows/calender_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/inputs.h"
#include "report/decimal_mark.h"
#include "ui/art/gap_picture.h"
#include "ui/art/glyphs.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/drives.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/folder_chooser.h"
#include "ui/windows/app_title.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/group_box.h"
#include "ui/windows/look.h"
#include "ui/windows/message_boxes.h"
#include "ui/windows/picture_box.h"
#include "ui/windows/screen_centring.h"

namespace rollcoater {

namespace {

QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// One row of the input group: a blue label sized to its text and a 60 x 21 field.
QLineEdit* AddInputRow(TGroupBox* group, QLabel*& label, const char* labelName,
                       const QString& labelText, QPoint labelAt, const char* fieldName,
                       const QString& initialText, QPoint fieldAt, bool enabled) {
  label = Named(new QLabel(labelText, group), labelName);
  SetTextLook(label, 13, ClBlue);
  label->move(labelAt);
  label->adjustSize();
  auto* field = Named(new QLineEdit(initialText, group), fieldName);
  field->setGeometry(QRect(fieldAt, QSize(60, 21)));
  field->setEnabled(enabled);
  return field;
}

QPushButton* AddGlyphButton(QWidget* parent, const char* name, TGlyph glyph, const QString& caption,
                            const QRect& geometry) {
  auto* button = Named(new QPushButton(GlyphIcon(glyph), caption, parent), name);
  button->setGeometry(geometry);
  button->setIconSize(QSize(GlyphSize, GlyphSize));
  SetTextLook(button, 16);
  button->setFocusPolicy(Qt::ClickFocus);  // not reached by Tab
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Reverse Roll Coater"));
  setFont(BaseFont(12));
  UseButtonFaceBackground(this);
  resize(635, 447);
  AppTitle = ApplicationTitle(QCoreApplication::applicationFilePath());

  Panel1 = Named(new TBevelPanel(TBevel::Raised, TBevel::Lowered, this), "Panel1");
  Panel1->setGeometry(0, 0, 635, 447);
  CreateInputs();
  CreatePicture();
  CreateButtons();
  CreateFolderChooser();
  SetTabOrder();
  Edit1->setFocus();
  connect(qApp, &QApplication::focusChanged, this, &TForm1::ShowDefaultFrame);
}

TForm1::~TForm1() = default;

void TForm1::CreateInputs() {
  GroupBox1 = Named(new TGroupBox(QStringLiteral("Input Data"), Panel1), "GroupBox1");
  GroupBox1->setGeometry(317, 12, 311, 172);
  SetTextLook(GroupBox1, 13);
  // Where each input's row sits, in the order of the table of inputs; H0 and Mu are fixed.
  struct TRow {
    QLineEdit*& Field;
    QLabel*& Label;
    const char* LabelName;
    QPoint LabelAt;
    const char* FieldName;
    QPoint FieldAt;
    bool Enabled;
  };
  const TRow rows[] = {
      {Edit1, Label4, "Label4", {12, 16}, "Edit1", {228, 16}, true},
      {Edit2, Label1, "Label1", {13, 39}, "Edit2", {228, 38}, true},
      {Edit3, Label6, "Label6", {13, 62}, "Edit3", {229, 58}, true},
      {Edit4, Label2, "Label2", {12, 82}, "Edit4", {230, 77}, true},
      {Edit5, Label5, "Label5", {13, 102}, "Edit5", {231, 100}, false},
      {Edit6, Label7, "Label7", {14, 122}, "Edit6", {231, 120}, true},
      {Edit7, Label9, "Label9", {14, 144}, "Edit7", {231, 141}, false},
  };
  static_assert(std::extent_v<decltype(rows)> == RequiredInputCount);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const TRow& r = rows[i];
    r.Field = AddInputRow(GroupBox1, r.Label, r.LabelName, Utf8(Inputs[i].WindowLabel), r.LabelAt, r.FieldName,
                          Utf8(Inputs[i].InitialText), r.FieldAt, r.Enabled);
  }
}

void TForm1::CreatePicture() {
  Panel2 = Named(new TBevelPanel(TBevel::Raised, TBevel::Lowered, Panel1), "Panel2");
  Panel2->setGeometry(22, 33, 273, 328);
  Image1 = Named(new TPictureBox(DrawGapPicture, Panel2), "Image1");
  Image1->setGeometry(2, 2, 269, 324);
}

void TForm1::CreateButtons() {
  BitBtn4 = AddGlyphButton(Panel1, "BitBtn4", TGlyph::Close, QStringLiteral("Close(&C)"),
                           {185, 389, 100, 40});
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  BitBtn1 = AddGlyphButton(Panel1, "BitBtn1", TGlyph::Ok, QStringLiteral("OK"), {50, 388, 100, 40});
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

void TForm1::CreateFolderChooser() {
  DriveComboBox1 = Named(new TDriveComboBox(Panel1), "DriveComboBox1");
  DriveComboBox1->setGeometry(320, 203, 144, 18);
  DriveComboBox1->setFocusPolicy(Qt::ClickFocus);
  FileListBox1 = Named(new TFileListBox(Panel1), "FileListBox1");
  FileListBox1->setGeometry(482, 201, 144, 177);
  FileListBox1->setFocusPolicy(Qt::ClickFocus);
  DirectoryListBox1 = Named(new TDirectoryListBox(Panel1), "DirectoryListBox1");
  DirectoryListBox1->setGeometry(320, 237, 144, 139);
  DirectoryListBox1->setFocusPolicy(Qt::ClickFocus);

  GroupBox5 = Named(new TGroupBox(QStringLiteral("Save File Name"), Panel1), "GroupBox5");
  GroupBox5->setGeometry(322, 392, 141, 49);
  SetTextLook(GroupBox5, 13, ClRed);
  Edit11 = Named(new QLineEdit(QStringLiteral("result.txt"), GroupBox5), "Edit11");
  Edit11->setGeometry(20, 16, 101, 20);
  SetTextLook(Edit11, 12, ClBlack);

  Chooser = new TFolderChooser(DriveComboBox1, DirectoryListBox1, FileListBox1, ListDrives(), this);
  connect(Chooser, &TFolderChooser::CannotEnter, this,
          [this](const QString& description) { ShowErrorReport(this, AppTitle, description); });
}

// The order of the controls on the window. Only the enabled fields take the
// focus by Tab, so Tab and Shift+Tab cycle Edit1, Edit2, Edit3, Edit4, Edit6
// and Edit11; from a control taken by a click Tab goes on to the next field.
void TForm1::SetTabOrder() {
  QWidget* const order[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, BitBtn4,
                            DriveComboBox1, FileListBox1, DirectoryListBox1, Edit11, BitBtn1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::ShowMessageBox(std::string_view text) {
  ShowSimpleMessage(this, AppTitle, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TForm1::ShowFinishDialog() {
  if (FinishForm != nullptr) FinishForm->ShowModal();
}

void TForm1::RefreshFileList() { Chooser->RefreshFileList(); }

void TForm1::BitBtn1Click() {
  const QLineEdit* const fields[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
  TFieldTexts fieldTexts;
  for (std::size_t i = 0; i < fieldTexts.size(); ++i) fieldTexts[i] = fields[i]->text().toStdString();
  // Whatever ends the run is reported here, so that nothing reaches the event loop.
  try {
    RunCase(fieldTexts, Edit11->text().toStdString(), *this, DecimalMark(), *Grid);
  } catch (const std::exception& e) {
    ShowErrorReport(this, AppTitle, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorReport(this, AppTitle, QStringLiteral("The calculation ended with an unknown error."));
  }
}

void TForm1::BitBtn4Click() { close(); }

// The default button's frame marks what Enter presses: the button with the
// focus, or OK when no button has it. The window keeps its focus control
// while another window is active, and so does the frame.
void TForm1::ShowDefaultFrame() {
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  BitBtn1->setDefault(focused == nullptr || focused == BitBtn1);
  BitBtn4->setDefault(focused == BitBtn4);
}

// The decimal separator follows the regional settings while the program runs.
void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReloadDecimalMark();
  QWidget::changeEvent(event);
}

// Every close goes ahead without a question; the main window's close ends the program.
void TForm1::FormClose(QCloseEvent* event) { event->accept(); }

void TForm1::closeEvent(QCloseEvent* event) { FormClose(event); }

// Enter presses OK wherever the focus is, except on a button, which Enter
// presses. The fields and lists pass Enter up to here; an open drop-down list
// takes it for itself.
void TForm1::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused != nullptr ? focused : BitBtn1)->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Only the framed background follows the window's size.
void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Panel1->setGeometry(rect());
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ShownBefore) {
    CentreOnScreen(this);
    Edit1->selectAll();
    // With no window manager to do it, a window that is shown does not get
    // the keyboard by itself.
    activateWindow();
  }
  ShownBefore = true;
}

}  // namespace rollcoater
