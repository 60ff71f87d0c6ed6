// Where a remembered window goes on the screens attached now.
#include "platform/widgets/window_placement.h"

#include <gtest/gtest.h>
#include <ostream>

namespace erp::test {
namespace {

// A laptop's screen (the primary) and a larger one on its right; the task bar takes 40 pixels
// at the bottom of the laptop's.
const QRect kLaptop(0, 0, 1366, 728);
// Starts at x = 1366, just past the laptop's last column 1365, so the two areas touch without
// overlapping; its right edge is 1366 + 1920 = 3286.
const QRect kMonitor(1366, 0, 1920, 1080);

struct Case {
    const char* name;
    QRect saved;
    // The areas free for windows, in the same coordinates as saved; with an empty list the saved
    // rectangle comes back unchanged.
    QList<QRect> screens;
    QRect expected;
};

// GoogleTest prints a failing parameter through this; without it the output would be the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlacementTest, TheWindowIsWhollyOnAScreenThatIsThere)
{
    const Case& c = GetParam();
    const QRect placed = placeOnScreens(c.saved, c.screens);
    EXPECT_EQ(placed, c.expected) << c.name;
}

// A window partly on a screen moves only as far as needed: 3286 - 800 = 2486 at the right, 728 -
// 500 = 228 at the bottom. Across both screens, 200 columns lie on the laptop and 600 on the
// monitor, so the monitor wins. With no overlap it is centred: (1366 - 800) / 2 = 283, (728 - 500)
// / 2 = 114.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    ::testing::Values(
        Case{"InsideThePrimaryStays", QRect(100, 80, 800, 500), {kLaptop, kMonitor}, QRect(100, 80, 800, 500)},
        Case{"InsideTheSecondScreenStays", QRect(2000, 300, 800, 500), {kLaptop, kMonitor}, QRect(2000, 300, 800, 500)},
        Case{"PastTheRightEdgeMovesIn", QRect(3000, 300, 800, 500), {kLaptop, kMonitor}, QRect(2486, 300, 800, 500)},
        Case{"AboveTheTopMovesDown", QRect(100, -200, 800, 500), {kLaptop, kMonitor}, QRect(100, 0, 800, 500)},
        Case{"UnderTheTaskBarMovesUp", QRect(100, 600, 800, 500), {kLaptop, kMonitor}, QRect(100, 228, 800, 500)},
        Case{"OverTwoScreensGoesOntoTheOneShowingMostOfIt", QRect(1166, 100, 800, 500), {kLaptop, kMonitor},
             QRect(1366, 100, 800, 500)},
        Case{"OnASecondScreenNowDetachedIsCentredOnThePrimary", QRect(2000, 300, 800, 500), {kLaptop},
             QRect(283, 114, 800, 500)},
        Case{"LargerThanTheOnlyScreenLeftIsShrunkToIt", QRect(1400, 0, 1900, 1000), {kLaptop},
             QRect(0, 0, 1366, 728)},
        Case{"LargerThanItsScreenIsShrunkAndMovedIn", QRect(1300, 0, 1500, 900), {kLaptop},
             QRect(0, 0, 1366, 728)},
        Case{"WithoutScreensStaysAsSaved", QRect(5000, 5000, 800, 500), {}, QRect(5000, 5000, 800, 500)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
