#pragma once
// The fixed texts of a results file, shared by its writer and its reader.
#include <array>
#include <string_view>

#include "model/inputs.h"

namespace rollcoater {

// A line "label = value" of the input section: the label, and the value's
// precision P and decimals D (FormatFixed).
struct TInputLine {
  std::string_view Label;
  int P = 0, D = 0;
};

// In the order of Inputs. The Greek mu is written in Shift_JIS, whatever the system's code page.
inline constexpr std::array<TInputLine, RequiredInputCount> InputLines = {{
    {"  Roll Radius R1 (cm)             = ", 7, 3},
    {"  Roll Radius R2 (cm)             = ", 7, 3},
    {"  Roll Speed U1 (cm/s)            = ", 6, 3},
    {"  Roll Speed U2 (cm/s)            = ", 6, 3},
    {"  Minimum Gap H0 (cm)             = ", 7, 4},
    {"  Inlet Stagnation Point X2 (cm)  = ", 7, 4},
    {"  Viscosity \x83\xCA(Pa.s)              = ", 8, 4},
}};

// The line of the flow behaviour index, after the viscosity's, only for a
// power-law liquid (n != 1): the file of a Newtonian run keeps its bytes.
// D is the least number of decimals: the value gets as many more as it needs
// to read back exactly (FlowIndexDecimals).
inline constexpr TInputLine FlowIndexLine = {"  Flow Behaviour Index n          = ", 6, 3};

inline constexpr std::string_view InputDataTitle = "[INPUT DATA]";
inline constexpr std::string_view ResultsTitle = "[SIMULATION RESULTS]";
inline constexpr std::string_view TableHead =
    "  X       P        dP/dx     H       U0     U1     U2     U3     U4     U5     U6     U7     U8     U9    U10";
// Written with a trailing blank; the reader ignores trailing blanks.
inline constexpr std::string_view TableUnits =
    " (cm)    (Pa)     (Pa/cm)   (cm)    <-------------------------------(cm/s)-----------------------------------> ";
inline constexpr std::string_view InletTitle = "[Velocity Distribution at Inlet]";
inline constexpr std::string_view InletHead = "         Y           U";
inline constexpr std::string_view InletUnits = "       (cm)        (cm/s)";
inline constexpr std::string_view QrLabel = "Carried Over Flow Rate Qr (cm3/s.cm)          =  ";
inline constexpr std::string_view HrLabel = "Carried Over Film Thickness Hr (cm)           =  ";
inline constexpr int QrP = 7, QrD = 4;
inline constexpr int HrP = 7, HrD = 5;

}  // namespace rollcoater
