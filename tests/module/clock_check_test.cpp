/*
 * Checks that the server's and the workstation's clocks count as agreeing up to a difference of
 * exactly three hours in either direction, first around noon from a table of local times and then
 * across midnight.
 */
#include "library/clock_check.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct ClockCase {
    const char* name;
    int localHour, localMinute, localSecond;
    bool agree;
};

// The server reads 14/03/2025 12:00:00; the local clock varies around it.
class ClockCheckTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockCheckTest, ThreeHoursBothWaysInclusive)
{
    const ClockCase& c = GetParam();
    const TDateTime server = TDateTime::fromParts(2025, 3, 14, 12, 0, 0);
    const TDateTime local = TDateTime::fromParts(2025, 3, 14, c.localHour, c.localMinute, c.localSecond);
    EXPECT_EQ(clocksAgree(server, local), c.agree);
}

// The limit itself still agrees: 15:00:00 is three hours after noon and passes, while 15:00:01
// does not. The same holds backwards with 9:00:00 and 8:59:59.
const ClockCase kClocks[] = {
    {"Same", 12, 0, 0, true},
    {"ExactlyThreeHoursAhead", 15, 0, 0, true},
    {"ExactlyThreeHoursBehind", 9, 0, 0, true},
    {"ThreeHoursAndOneSecondAhead", 15, 0, 1, false},
    {"ThreeHoursAndOneSecondBehind", 8, 59, 59, false},
    {"TwoHoursFiftyNineAhead", 14, 59, 59, true},
};

INSTANTIATE_TEST_SUITE_P(Clocks, ClockCheckTest, ::testing::ValuesIn(kClocks),
                         [](const auto& info) { return std::string(info.param.name); });

// From 23:00 to 02:00 of the next day is three hours; comparing the times of day without the date
// would make it 21.
TEST(ClockCheck, AcrossMidnight)
{
    const TDateTime server = TDateTime::fromParts(2025, 3, 14, 23, 0, 0);
    EXPECT_TRUE(clocksAgree(server, TDateTime::fromParts(2025, 3, 15, 2, 0, 0)));
    EXPECT_FALSE(clocksAgree(server, TDateTime::fromParts(2025, 3, 15, 2, 0, 1)));
}

}  // namespace
}  // namespace erp
