#pragma once
// Reads the decimal separator again when the regional settings change.
#include <QObject>

namespace rollcoater {

// Installed on the application object: on QEvent::LocaleChange it reloads
// DecimalMark from the user's environment.
class TLocaleWatcher : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace rollcoater
