/*
 * Checks, without a grid or a query, how rows are laid out under group headings and how group
 * values are ordered. Each case lists the keys of the query rows, the open paths and the view rows
 * expected; one parameterised test passes them to buildGroupedLayout through callbacks and
 * flattens the result to plain numbers for comparison.
 */
#include "platform/widgets/grid_grouping.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct GroupingCase {
    const char* name;
    std::vector<std::vector<Variant>> keys;  // per query row, one value per level
    QStringList expandedPaths;               // values joined by '|'; "*" opens every group
    std::vector<int> expected;               // view rows: query row, or -1 - level for a group row
};

class GroupingTest : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(GroupingTest, LaysOutGroupRowsAndDataRows)
{
    const GroupingCase& c = GetParam();
    // Taken from the first row, so all rows of a case need the same number of keys; no rows means
    // no levels.
    const int levels = c.keys.empty() ? 0 : static_cast<int>(c.keys[0].size());
    const GroupedLayout layout = buildGroupedLayout(
        static_cast<int>(c.keys.size()), levels, [&](int row, int level) { return c.keys[row][level]; },
        [&](const QString& path) {
            // Paths arrive with their values joined by character 0x1f; swapping it for '|' lets a
            // case write 1|y.
            return c.expandedPaths.contains(QStringLiteral("*")) ||
                   c.expandedPaths.contains(QString(path).replace(QChar(0x1f), QLatin1Char('|')));
        });
    std::vector<int> shown;
    // Group rows of level 0 and 1 become -1 and -2, which cannot clash with query rows, as those
    // count from 0.
    for (const GroupedRow& r : layout.rows)
        shown.push_back(r.dataRow >= 0 ? r.dataRow : -1 - r.level);
    EXPECT_EQ(shown, c.expected);
    // The reverse index must agree with the layout for each data row in view; rows hidden in
    // closed groups are not looked up.
    for (std::size_t v = 0; v < layout.rows.size(); ++v) {
        if (layout.rows[v].dataRow >= 0) {
            EXPECT_EQ(layout.viewRowOfDataRow[layout.rows[v].dataRow], static_cast<int>(v));
        }
    }
}

const Variant kNull;

// In the inner-groups case, group 1 is open and shows x closed and y with query row 1. Group 2 is
// closed, so listing 2|x as open adds nothing: -1, -2, -2, 1, -1.
INSTANTIATE_TEST_SUITE_P(
    Grid, GroupingTest,
    ::testing::Values(
        GroupingCase{"NoRows", {}, {"*"}, {}},
        GroupingCase{"CollapsedShowsGroupRowsOnly", {{Variant(2)}, {Variant(1)}, {Variant(2)}}, {}, {-1, -1}},
        GroupingCase{"NumbersSortByValueAndRowsKeepTheirOrder",
                     {{Variant(10)}, {Variant(9)}, {Variant(10)}},
                     {"*"},
                     {-1, 1, -1, 0, 2}},
        GroupingCase{"NullGroupsComeFirst", {{Variant("b")}, {kNull}}, {"*"}, {-1, 1, -1, 0}},
        GroupingCase{"OnlyTheOpenGroupShowsItsRows",
                     {{Variant("A")}, {Variant("B")}, {Variant("A")}},
                     {"B"},
                     {-1, -1, 1}},
        GroupingCase{"InnerGroupsShowOnlyUnderOpenOuterGroups",
                     {{Variant(1), Variant("x")}, {Variant(1), Variant("y")}, {Variant(2), Variant("x")}},
                     {"1", "1|y", "2|x"},
                     {-1, -2, -2, 1, -1}},
        GroupingCase{"TwoLevelsAllOpen",
                     {{Variant(1), Variant("y")}, {Variant(1), Variant("x")}, {Variant(1), Variant("y")}},
                     {"*"},
                     {-1, -2, 1, -2, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupValueOrder, ComparesNumbersByValueAndTextIgnoringCase)
{
    // Compared as text, 10.5 would come before 9.
    EXPECT_TRUE(groupValueLess(Variant(9), Variant(10.5)));
    EXPECT_FALSE(groupValueLess(Variant("b"), Variant("A")));
    EXPECT_TRUE(groupValueLess(Variant(), Variant("a")));
    // A value must not be less than itself, null included, or sorting with this order would be
    // undefined.
    EXPECT_FALSE(groupValueLess(Variant(), Variant()));
}

}  // namespace
}  // namespace erp
