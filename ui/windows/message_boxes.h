#pragma once
// The two modal boxes of the program: the simple message box and the default
// error report. Both have one OK button that Enter and Escape press, are
// captioned with the application title, ask for no minimise or maximise
// button, are wide enough for their caption, stand centred on the screen and,
// when closed, give the keyboard back to the window that opened them.
#include <QString>

class QWidget;

namespace rollcoater {

// A message the run issues itself: text only, no icon.
void ShowSimpleMessage(QWidget* parent, const QString& title, const QString& text);

// An error that ended an action: the error icon and the error's description.
void ShowErrorReport(QWidget* parent, const QString& title, const QString& description);

// The width a window needs for its caption to show in full in the title bar
// of common window managers: the caption in a bold face of 11 points, with
// room for the window's icon and three buttons.
int CaptionWidth(const QString& caption);

}  // namespace rollcoater
