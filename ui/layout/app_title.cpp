#include "ui/layout/app_title.h"

namespace rollcoater {

std::u16string ApplicationTitle(std::u16string_view programFileName, const TLowerCase& lower) {
  const std::u16string_view name = programFileName.substr(0, programFileName.find(u'.'));
  if (name.empty()) return {};
  // The first letter keeps its case; a surrogate pair counts as one letter.
  const bool pair = name.size() > 1 && name[0] >= 0xD800 && name[0] < 0xDC00;
  const std::size_t first = pair ? 2 : 1;
  return std::u16string(name.substr(0, first)) + lower(name.substr(first));
}

}  // namespace rollcoater
