#pragma once
// The panel of a case the viewer computes itself: every input of the table of
// inputs as a field with a slider, the case's message, loading inputs from an open file, saving
// its results file, and finding the input that gives a wanted result.
#include <QColor>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

#include "viewer/live_case.h"
#include "viewer/live_controller.h"
#include "viewer/results_set.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace rollcoater {

class TCasePanel : public QWidget {
  Q_OBJECT
public:
  TCasePanel(const TResultsSet& files, const QString& name, const QColor& colour, QWidget* parent = nullptr);
  ~TCasePanel() override;

  // What the page shows of the case: the last complete result, greyed while
  // the current inputs fail.
  TOpenFile Entry() const;
  QString Name() const { return name_; }

  // The case of the fields; a text that is not a number gives a NaN, which
  // the input rules refuse like the window does.
  TCoaterCase Inputs() const;
  // Puts the case's inputs into the fields and recomputes.
  void SetInputs(const TCoaterCase& c);
  // Takes the inputs from the input section of open file `index`; false when
  // it has none.
  bool LoadInputsFrom(int index);
  // Writes the results file of the current inputs; an empty text, else the reason.
  QString SaveResultsFile(const QString& path);
  // Starts the search the find row asks for, on the worker thread; when it
  // finds a value, the varied input takes it.
  void Find();

  // What the controller has the panel show.
  const TLiveResult& Shown() const { return controller_->Shown(); }
  // A calculation or a search is on the worker thread and not yet answered.
  bool Calculating() const { return controller_->Calculating(); }
  bool Finding() const { return controller_->Finding(); }

  QLineEdit* Field(int input) const { return fields_[input]; }
  QSlider* Slider(int input) const { return sliders_[input]; }
  QLabel* Message() const { return message_; }
  QComboBox* FindQuantity() const { return quantity_; }
  QLineEdit* FindTarget() const { return target_; }
  QComboBox* FindVary() const { return vary_; }
  QLineEdit* BracketLo() const { return lo_; }
  QLineEdit* BracketHi() const { return hi_; }
  QLabel* FindMessage() const { return findMessage_; }

signals:
  // The case's entry changed: the page must be drawn again.
  void Changed();

private:
  QWidget* NewInputsBox();
  QWidget* NewFindBox();
  void FieldEdited(int input);
  void SliderMoved(int input, int position);
  void PlaceSliders();
  void Recompute();
  void Showing();
  void UpdateHints();
  void FillLoadMenu();
  void ChooseAndSave();

  const TResultsSet& files_;
  QString name_;
  QColor colour_;
  std::array<QLabel*, InputCount> labels_{};
  std::array<QLineEdit*, InputCount> fields_{};
  std::array<QSlider*, InputCount> sliders_{};
  QLabel* message_;
  QToolButton* load_;
  QComboBox* quantity_;
  QLineEdit* target_;
  QComboBox* vary_;
  QLineEdit* lo_;
  QLineEdit* hi_;
  QLabel* findMessage_;
  QPushButton* save_ = nullptr;
  QPushButton* find_ = nullptr;

  std::unique_ptr<TLiveController> controller_;
};

}  // namespace rollcoater
