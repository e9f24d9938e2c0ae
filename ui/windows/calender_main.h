#pragma once
// Form1: the main window. It collects the texts of the case, hands them to the
// run and shows what the run tells it; it neither validates nor calculates.
#include <QString>
#include <QWidget>

#include <memory>
#include <string_view>

#include "app/run_control.h"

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
class TGroupBox;
class TPictureBox;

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

  // The controls keep the names the window was designed with.
  TBevelPanel* Panel1;                   // the framed background, filling the window
  TGroupBox* GroupBox1;                  // "Input Data": the seven inputs
  QLabel* Label4;                        // "Roll Radius R1 (cm) "
  QLineEdit* Edit1;                      // R1, roll 1's radius
  QLabel* Label1;                        // "Roll Radius R2 (cm) "
  QLineEdit* Edit2;                      // R2, roll 2's radius
  QLabel* Label6;                        // "Roll Speed U1 (cm/s) "
  QLineEdit* Edit3;                      // U1, roll 1's surface speed
  QLabel* Label2;                        // "Roll Speed U2 (cm/s) "
  QLineEdit* Edit4;                      // U2, roll 2's surface speed
  QLabel* Label5;                        // "Minimum Gap H0 (cm) "
  QLineEdit* Edit5;                      // H0, the minimum gap; disabled, always 0.25
  QLabel* Label7;                        // "Inlet Stagnation Point X2 (cm) "
  QLineEdit* Edit6;                      // X2, the inlet stagnation point
  QLabel* Label9;                        // "Viscosity μ(Pa.s) "
  QLineEdit* Edit7;                      // Mu, the viscosity; disabled, always 0.05
  TBevelPanel* Panel2;                   // the frame around the picture
  TPictureBox* Image1;                   // the picture of the gap
  QPushButton* BitBtn4;                  // Close(&C): closes the window, ending the program
  TDriveComboBox* DriveComboBox1;        // the drive selector
  TFileListBox* FileListBox1;            // the files of the current folder
  TDirectoryListBox* DirectoryListBox1;  // the folders around the current folder
  TGroupBox* GroupBox5;                  // "Save File Name"
  QLineEdit* Edit11;                     // the results file's name
  QPushButton* BitBtn1;                  // OK: runs the case; the default button

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void FindControls();
  void FormClose(QCloseEvent* event);
  void ShowDefaultFrame();

  QString AppTitle;
  TFinishForm* FinishForm = nullptr;
  TFolderChooser* Chooser = nullptr;  // links the drive selector and the two lists
  bool ShownBefore = false;
  // Where OK's calculation runs; N is -1 unless the last run completed.
  std::unique_ptr<TSolutionGrid> Grid = NewSolutionGrid();
};

}  // namespace rollcoater
