#pragma once
// The two modal boxes of the program: the simple message box and the default
// error report. Both have one OK button that Enter and Escape press, are
// captioned with the application title and stand centred on the screen.
#include <QString>

class QWidget;

namespace rollcoater {

// A message the run issues itself: text only, no icon.
void ShowSimpleMessage(QWidget* parent, const QString& title, const QString& text);

// An error that ended an action: the error icon and the error's description.
void ShowErrorReport(QWidget* parent, const QString& title, const QString& description);

// Moves a top-level widget to the middle of its screen's available area.
void CentreOnScreen(QWidget* widget);

}  // namespace rollcoater
