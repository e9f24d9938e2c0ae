/*
 * Builds usage text from the table of inputs, so the help follows a change to that table.
 */
#include "cli/input_help.h"

#include "model/inputs.h"
#include "report/number_text.h"

namespace rollcoater {

std::string InputHelpLines(std::string_view indent) {
  std::string s;
  for (int i = 0; i < RequiredInputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    std::string name(in.Name);
    // Pads with blanks so the descriptions line up; a name longer than four characters would be
    // cut.
    name.resize(4, ' ');
    s += std::string(indent) + name + std::string(in.Description) + " (" + std::string(in.Unit) + ")\n";
  }
  return s;
}

std::string FlowIndexRangeText() { return ShortestText(MinFlowIndex) + " to " + ShortestText(MaxFlowIndex); }

}  // namespace rollcoater
