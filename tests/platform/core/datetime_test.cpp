/*
 * Pins down a date type held in one double, where the whole part counts days from 30 December 1899
 * and the fraction is the time of day. The first tests go both ways between that number and Qt's
 * date classes; formatDateTime then turns such a value into text by a pattern, and
 * tryStrToDateTime reads text back. Bad text is reported by a result that tests false, not by an
 * exception.
 */
#include "platform/core/date_format.h"
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

TEST(TDateTime, DayZeroIsThe30thOfDecember1899)
{
    EXPECT_EQ(TDateTime(0).toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(TDateTime::fromDate(QDate(1899, 12, 30)).days, 0.0);
    EXPECT_EQ(TDateTime::fromDate(QDate(1900, 1, 1)).days, 2.0);
    EXPECT_EQ(TDateTime::fromDate(QDate(2025, 3, 15)).days, 45731.0);
}

TEST(TDateTime, SubtractingDaysCrossesMonths)
{
    const TDateTime march15 = TDateTime::fromDate(QDate(2025, 3, 15));
    EXPECT_EQ(march15.addDays(-30).toDate(), QDate(2025, 2, 13));
    EXPECT_EQ(march15.addDays(17).toDate(), QDate(2025, 4, 1));
}

TEST(TDateTime, TimeIsTheFraction)
{
    const TDateTime t = TDateTime::fromParts(2025, 3, 15, 18, 0);
    EXPECT_DOUBLE_EQ(t.days, 45731.75);
    EXPECT_EQ(t.datePart().days, 45731.0);
    EXPECT_DOUBLE_EQ(t.timeFraction(), 0.75);
    EXPECT_EQ(t.year(), 2025);
    EXPECT_EQ(t.toDateTime(), QDateTime(QDate(2025, 3, 15), QTime(18, 0)));
}

TEST(TDateTime, BeforeDayZeroTheTimeStillCountsForward)
{
    // The whole part and the fraction are read separately: -1 gives 29 December and 0.25 gives
    // 06:00. Going back 1.25 days from day zero on a plain time line would land on 28 December at
    // 18:00 instead.
    const TDateTime t(-1.25);
    EXPECT_EQ(t.toDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(TDateTime::fromParts(1899, 12, 29, 6, 0).days, -1.25);
}

TEST(TDateTime, MissingMeansDayZeroOrEarlier)
{
    EXPECT_TRUE(TDateTime(0).isMissing());
    EXPECT_TRUE(TDateTime(-3).isMissing());
    EXPECT_FALSE(TDateTime(0.5).isMissing());
    EXPECT_FALSE(TDateTime(45731).isMissing());
}

TEST(TDateTime, MillisecondsRoundWithoutLeavingTheDay)
{
    // 86399999.6 ms rounds to 86400000, a full day, so the carry has to reach the date: a QTime
    // cannot hold 24:00.
    const TDateTime almostMidnight(45731.0 + (86399999.6 / 86400000.0));
    EXPECT_EQ(almostMidnight.toDateTime(), QDateTime(QDate(2025, 3, 16), QTime(0, 0)));
}

struct DateFormatCase {
    const char* name;
    const char* pattern;
    const char* expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<DateFormatCase> {};

TEST_P(FormatDateTimeTest, Patterns)
{
    const TDateTime t = TDateTime::fromParts(2025, 1, 31, 9, 5, 7);
    EXPECT_EQ(formatDateTime(QString::fromUtf8(GetParam().pattern), t).toStdString(),
              GetParam().expected);
}

// mm is the month unless it follows hh, where it gives the minutes: 01 and then 05 within one
// pattern.
const DateFormatCase kDateCases[] = {
    {"ShortDate", "dd/mm/yyyy", "31/01/2025"},
    {"LogFileStamp", "yymmdd", "250131"},
    {"MinutesAfterHours", "dd/mm/yyyy hh:mm:ss", "31/01/2025 09:05:07"},
    {"MinutesWithN", "dd/mm/yyyy hh:nn", "31/01/2025 09:05"},
    {"QuotedText", "'dia' d", "dia 31"},
};

INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseDate, ShortDateFormatWithOptionalTime)
{
    EXPECT_EQ(tryStrToDateTime(QStringLiteral("15/03/2025")), TDateTime::fromParts(2025, 3, 15));
    EXPECT_EQ(tryStrToDateTime(QStringLiteral("15/03/2025 10:30")),
              TDateTime::fromParts(2025, 3, 15, 10, 30));
    EXPECT_EQ(tryStrToDateTime(QStringLiteral("1/2/25")), TDateTime::fromParts(2025, 2, 1));
    // An impossible day is refused, not rolled over into March.
    EXPECT_FALSE(tryStrToDateTime(QStringLiteral("31/02/2025")));
    EXPECT_FALSE(tryStrToDateTime(QStringLiteral("  /  /    ")));
    EXPECT_FALSE(tryStrToDateTime(QStringLiteral("15/03/2025 25:00")));
}

}  // namespace
}  // namespace erp
