// The windows' layout tables, without any toolkit: what both desktop programs build from.
#include "ui/layout/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layout/app_title.h"
#include "ui/layout/finish_form_layout.h"
#include "ui/layout/main_window_layout.h"
#include "ui/layout/picture_runs.h"

namespace rollcoater {
namespace {

// Narrows the tab sequence to the controls that can take the focus. The views point at names held
// elsewhere, so the layout must outlive the result.
std::vector<std::string_view> TabStops(const TWindowLayout& window) {
  std::vector<std::string_view> names;
  for (const TControl* c : TabSequence(window))
    if (c->TabStop && c->Enabled) names.push_back(c->Name);
  return names;
}

TEST(WindowLayout, TabWalksTheEnabledFieldsInOrder) {
  EXPECT_EQ(TabStops(MainWindowLayout()),
            (std::vector<std::string_view>{"Edit1", "Edit2", "Edit3", "Edit4", "Edit6", "Edit11"}));
  EXPECT_EQ(TabStops(FinishFormLayout()), std::vector<std::string_view>{"BitBtn1"});
}

// Each control's parent is made before it, so that a front end can make the
// controls in the table's order.
TEST(WindowLayout, ParentsComeFirst) {
  for (const TWindowLayout* window : {&MainWindowLayout(), &FinishFormLayout()}) {
    // Holds the names passed so far, so a parent that stands later in the table is not found and
    // fails the test. An empty Parent needs no such check.
    std::vector<std::string_view> made;
    for (const TControl& c : window->Controls) {
      if (!c.Parent.empty()) {
        EXPECT_NE(std::find(made.begin(), made.end(), c.Parent), made.end()) << c.Name;
      }
      // Compares addresses, not contents: with two controls of one name, the lookup could return
      // only one of them and the other would fail here.
      EXPECT_EQ(FindControl(*window, c.Name), &c) << "one control per name: " << c.Name;
      made.push_back(c.Name);
    }
  }
}

TEST(WindowLayout, BoundsInTheWindowAddTheParents) {
  const TWindowLayout& main = MainWindowLayout();
  EXPECT_EQ(BoundsInWindow(main, ControlNamed(main, "Edit11")), (TBounds{342, 408, 101, 20}));
  EXPECT_EQ(BoundsInWindow(main, ControlNamed(main, "Image1")), (TBounds{24, 35, 269, 324}));
  const TWindowLayout& finish = FinishFormLayout();
  EXPECT_EQ(BoundsInWindow(finish, ControlNamed(finish, "Label1")), (TBounds{34, 32, 238, 16}));
  // An unknown name gives null from FindControl.
  EXPECT_EQ(FindControl(main, "Edit12"), nullptr);
}

TEST(WindowLayout, TheInputFieldsCarryTheInputsTexts) {
  const TWindowLayout& main = MainWindowLayout();
  // The field names, label names and Inputs run in parallel: entry i of each belongs to the same
  // input, so reordering one table alone breaks this.
  for (std::size_t i = 0; i < InputFieldNames.size(); ++i) {
    EXPECT_EQ(ControlNamed(main, InputFieldNames[i]).Text, Inputs[i].InitialText);
    EXPECT_EQ(ControlNamed(main, InputLabelNames[i]).Text, Inputs[i].WindowLabel);
  }
}

TEST(ApplicationTitle, FromTheProgramFileName) {
  // Lowers A to Z only, which keeps the expected titles independent of the system's locale.
  const auto lower = [](std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return out;
  };
  // The title ends at the first dot, keeps its first character as written and lowers the rest:
  // "ROLL.COATER.EXE" gives "Roll". The last case begins with a character of two UTF-16 units,
  // which must stay together.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"rollcoater.exe", u"rollcoater"}, {u"RollCoater.exe", u"Rollcoater"}, {u"ROLL.COATER.EXE", u"Roll"},
      {u".hidden", u""},                  {u"x", u"x"},                        {u"\U0001D4E1AB", u"\U0001D4E1ab"},
  };
  for (const auto& [name, title] : cases) EXPECT_EQ(ApplicationTitle(name, lower), title);
}

// A picture goes through runs and back unchanged; broken runs give nothing.
TEST(PictureRuns, RoundTripAndRejects) {
  // A width of 300 is more than one run can hold, so 299 equal pixels must split into 255 + 44.
  TArgbImage picture{300, 2, std::vector<TArgb>(600, Argb(243, 244, 176))};
  picture.At(299, 0) = Argb(0, 0, 0);
  picture.At(0, 1) = Argb(66, 184, 252);
  const std::vector<std::uint8_t> runs = EncodePictureRuns(picture);
  // That is 9 bytes of header, 9 of colours and 12 of runs, 30 in all. The first run thus starts
  // at byte 18 with its length, and byte 19 is its colour's index.
  EXPECT_EQ(runs.size(), 9u + 3 * 3 + 2 * 6);  // three colours; rows of 255 + 44 + 1 and 1 + 255 + 44
  EXPECT_EQ(DecodePictureRuns(runs), picture);
  const std::span<const std::uint8_t> all(runs);
  EXPECT_FALSE(DecodePictureRuns(all.first(runs.size() - 1)).has_value()) << "cut short";
  std::vector<std::uint8_t> longRow = runs;
  longRow[9 + 9] = 0;  // a run of no pixels
  EXPECT_FALSE(DecodePictureRuns(longRow).has_value());
  std::vector<std::uint8_t> badColour = runs;
  // With three colours the valid indexes are 0 to 2, so 7 points past the table.
  badColour[9 + 9 + 1] = 7;
  EXPECT_FALSE(DecodePictureRuns(badColour).has_value());
  // Three bytes are fewer than the 9 of the header.
  EXPECT_FALSE(DecodePictureRuns(std::vector<std::uint8_t>{'R', 'C', 'P'}).has_value());
}

}  // namespace
}  // namespace rollcoater
