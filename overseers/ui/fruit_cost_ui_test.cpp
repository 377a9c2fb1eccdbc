// The cost cells' texts: (owned, needed) to text and colour, with the 999 display cap.
#include "overseers/ui/fruit_cost_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace Plumvale2::Landmarks::UI {
namespace {

TEST(CostCellTextTest, TheShortageIsColouredFromTheRealAmountAndTheShownOneIsCapped) {
  const engine::Color red = engine::Color::FromBytes(255, 0, 0);
  struct Case {
    double owned;
    double needed;
    std::string text;
  };
  // Three rows go over the cap of 999. For 1000 of 1200 the text says 999 but the comparison uses
  // 1000, so it is coloured; 1500 gives the same 999 in plain text. 0 of 0 is plain too, because
  // equality is no shortage.
  for (const Case& c : {
           Case{3, 8, "<color=#FF0000FF>3</color>/8"},
           Case{8, 8, "8/8"},
           Case{1200, 8, "999/8"},
           Case{1500, 1200, "999/1200"},  // enough, though more than the cap: plain
           Case{1000, 1200, "<color=#FF0000FF>999</color>/1200"},
           Case{0, 0, "0/0"},
       })
    EXPECT_EQ(FruitCostUI::QuantityText(c.owned, c.needed, FruitCostUI::kDefaultMaxValue, red), c.text)
        << c.owned << " of " << c.needed;
}

TEST(CostCellTextTest, ColoursAreEightHexDigits) {
  EXPECT_EQ(FruitCostUI::ColorToHex(engine::Color::FromBytes(219, 41, 41)), "DB2929FF");
  // Covers the ends of the range and the rounding between: 0.5 lands on 80, and a zero alpha is
  // still written out as 00.
  EXPECT_EQ(FruitCostUI::ColorToHex({0, 0.5f, 1, 0}), "0080FF00");
}

TEST(CostCellTextTest, AFruitsIconIsItsConfigurationsIcon) {
  EXPECT_EQ(FruitCostUI::IconFor("Fruit_Apple"), "Icons/Apple");
  EXPECT_EQ(FruitCostUI::IconFor("Fruit_Nothing"), "");
}

}  // namespace
}  // namespace Plumvale2::Landmarks::UI
