/*
 * Builds the English sentence for each reason a drive or folder cannot be entered, with the name
 * in double quotes.
 */
#include "ui/layout/chooser_texts.h"

namespace rollcoater {

std::string CannotEnterText(TCannotEnter why, std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  switch (why) {
    case TCannotEnter::Missing: return "The folder " + quoted + " does not exist.";
    case TCannotEnter::NotAFolder: return quoted + " is not a folder.";
    case TCannotEnter::AccessDenied: return "Access to the folder " + quoted + " is denied.";
    case TCannotEnter::CannotOpen: return "The folder " + quoted + " cannot be opened.";
    case TCannotEnter::DriveNotReady: return "The drive " + quoted + " is not ready.";
  }
  // A new reason needs its own case: OpenFolder takes an empty text from its check to mean that
  // the folder can be entered.
  return {};
}

}  // namespace rollcoater
