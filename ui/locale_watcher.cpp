/*
 * Reloads the decimal mark when the application object itself receives a locale change, then
 * leaves the event to the base class.
 */
#include "ui/locale_watcher.h"

#include <QCoreApplication>
#include <QEvent>

#include "report/decimal_mark.h"

namespace rollcoater {

bool TLocaleWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
    ReloadDecimalMark();
  return QObject::eventFilter(watched, event);
}

}  // namespace rollcoater
