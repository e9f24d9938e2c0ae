#pragma once
// Form1: the main window. It collects the texts of the case, hands them to the
// run and shows what the run tells it; it neither validates nor calculates.
#include <QString>
#include <QWidget>

#include <string_view>

#include "app/run_control.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rollcoater {

class TBevelPanel;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFinishForm;
class TFolderChooser;

class TForm1 : public QWidget, public TRunServices {
  Q_OBJECT

public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The finish dialog, created after this window.
  void SetFinishForm(TFinishForm* finishForm) { FinishForm = finishForm; }

  // The services a run needs.
  void ShowMessageBox(std::string_view text) override;
  void ShowFinishDialog() override;
  void RefreshFileList() override;

  // OK: runs the case with the current texts and reports any error it ends with.
  void BitBtn1Click();
  // Close: closes the window, which ends the program.
  void BitBtn4Click();

  // The caption of the message boxes.
  const QString& Title() const { return AppTitle; }

  TBevelPanel* Panel1;
  QGroupBox* GroupBox1;
  QLabel* Label4;
  QLineEdit* Edit1;
  QLabel* Label1;
  QLineEdit* Edit2;
  QLabel* Label6;
  QLineEdit* Edit3;
  QLabel* Label2;
  QLineEdit* Edit4;
  QLabel* Label5;
  QLineEdit* Edit5;
  QLabel* Label7;
  QLineEdit* Edit6;
  QLabel* Label9;
  QLineEdit* Edit7;
  TBevelPanel* Panel2;
  QLabel* Image1;
  QPushButton* BitBtn4;
  TDriveComboBox* DriveComboBox1;
  TFileListBox* FileListBox1;
  TDirectoryListBox* DirectoryListBox1;
  QGroupBox* GroupBox5;
  QLineEdit* Edit11;
  QPushButton* BitBtn1;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void CreateInputs();
  void CreatePicture();
  void CreateButtons();
  void CreateFolderChooser();
  void SetTabOrder();
  void FormClose(QCloseEvent* event);

  QString AppTitle;
  TFinishForm* FinishForm = nullptr;
  TFolderChooser* Chooser = nullptr;  // links the drive selector and the two lists
  bool ShownBefore = false;
};

}  // namespace rollcoater
