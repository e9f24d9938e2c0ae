#pragma once
// The application title that captions the message boxes.
#include <QString>

namespace rollcoater {

// The program file's name without its folder and without everything from its
// first full stop on, the first letter upper-case and every later one lower-case:
// "/usr/bin/rollcoater" gives "rollcoater", "/opt/RollCoater.bin" gives "Rollcoater".
QString ApplicationTitle(const QString& programPath);

}  // namespace rollcoater
