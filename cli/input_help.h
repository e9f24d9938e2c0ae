#pragma once
// The inputs as the programs' usage texts describe them, from the table of inputs.
#include <string>
#include <string_view>

namespace rollcoater {

// One line per required input after `indent`: "R1  radius of roll 1 (cm)\n".
std::string InputHelpLines(std::string_view indent);

// The valid flow behaviour indices: "0.2 to 2".
std::string FlowIndexRangeText();

}  // namespace rollcoater
