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

#include "report/decimal_mark.h"
#include "ui/layout/main_window_layout.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/drives.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/folder_chooser.h"
#include "ui/windows/app_title.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/group_box.h"
#include "ui/windows/layout_widgets.h"
#include "ui/windows/message_boxes.h"
#include "ui/windows/picture_box.h"
#include "ui/windows/screen_centring.h"

namespace rollcoater {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  const TWindowLayout& layout = MainWindowLayout();
  BuildWindow(this, layout);
  AppTitle = ApplicationTitle(QCoreApplication::applicationFilePath());
  FindControls();
  BitBtn1->setDefault(true);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  Chooser = new TFolderChooser(DriveComboBox1, DirectoryListBox1, FileListBox1, ListDrives(), this);
  connect(Chooser, &TFolderChooser::CannotEnter, this,
          [this](const QString& description) { ShowErrorReport(this, AppTitle, description); });
  // Only the enabled fields take the focus by Tab, so Tab and Shift+Tab cycle
  // Edit1, Edit2, Edit3, Edit4, Edit6 and Edit11; from a control taken by a
  // click Tab goes on to the next field.
  SetTabOrder(this, layout);
  Edit1->setFocus();
  connect(qApp, &QApplication::focusChanged, this, &TForm1::ShowDefaultFrame);
}

// The controls keep the names of the layout table.
void TForm1::FindControls() {
  Panel1 = Control<TBevelPanel>(this, "Panel1");
  GroupBox1 = Control<TGroupBox>(this, "GroupBox1");
  QLineEdit** const fields[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
  QLabel** const labels[] = {&Label4, &Label1, &Label6, &Label2, &Label5, &Label7, &Label9};
  static_assert(std::size(fields) == InputFieldNames.size() && std::size(labels) == InputLabelNames.size());
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    *fields[i] = Control<QLineEdit>(this, InputFieldNames[i]);
    *labels[i] = Control<QLabel>(this, InputLabelNames[i]);
  }
  Panel2 = Control<TBevelPanel>(this, "Panel2");
  Image1 = Control<TPictureBox>(this, PictureName);
  BitBtn4 = Control<QPushButton>(this, CloseButtonName);
  DriveComboBox1 = Control<TDriveComboBox>(this, "DriveComboBox1");
  FileListBox1 = Control<TFileListBox>(this, "FileListBox1");
  DirectoryListBox1 = Control<TDirectoryListBox>(this, "DirectoryListBox1");
  GroupBox5 = Control<TGroupBox>(this, "GroupBox5");
  Edit11 = Control<QLineEdit>(this, FileNameFieldName);
  BitBtn1 = Control<QPushButton>(this, OkButtonName);
}

TForm1::~TForm1() = default;

void TForm1::ShowMessageBox(std::string_view text) {
  ShowSimpleMessage(this, AppTitle, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TForm1::ShowFinishDialog() {
  if (FinishForm != nullptr) FinishForm->ShowModal();
}

void TForm1::RefreshFileList() { Chooser->RefreshFileList(); }

void TForm1::BitBtn1Click() {
  TFieldTexts fieldTexts;
  for (std::size_t i = 0; i < fieldTexts.size(); ++i)
    fieldTexts[i] = Control<QLineEdit>(this, InputFieldNames[i])->text().toStdString();
  // Whatever ends the run is reported here, so that nothing reaches the event loop.
  try {
    RunCase(fieldTexts, Edit11->text().toStdString(), *this, DecimalMark(), *Grid);
  } catch (const std::exception& e) {
    ShowErrorReport(this, AppTitle, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorReport(this, AppTitle, QString::fromUtf8(UnknownRunError.data(), qsizetype(UnknownRunError.size())));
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
