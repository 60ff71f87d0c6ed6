// Which sub-expressions of a statement the bound values settle: parsed statements only, no
// database.

#include "platform/erpdb/sql/bind_folding.h"
#include "platform/erpdb/sql/parser.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace erp::erpdb::sql {
namespace {

// Parses SQL texts and checks which sub-expressions findFoldPoints reports, by kind and in order.
// pointsOf takes the query out of the parsed statement and joins the kinds with commas, and the
// single parameterized test compares that with the table. Many cases stand beside a near twin in
// which a column, a routine, SYSDATE or a sequence leaves the value open, so both finding too
// little and finding too much show up.
struct PointsCase {
    const char* name;
    const char* sql;
    const char* points;  // the kinds found, outermost first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointsCase; without it a failure would print the struct's bytes.
void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }

QString kindName(FoldKind k)
{
    switch (k) {
    case FoldKind::Predicate: return QStringLiteral("Predicate");
    case FoldKind::Decode: return QStringLiteral("Decode");
    case FoldKind::Case: return QStringLiteral("Case");
    case FoldKind::Nvl: return QStringLiteral("Nvl");
    }
    // Reached only by a value outside the cases above; it would show as an empty entry between
    // commas.
    return QString();
}

class FoldPointsTest : public ::testing::TestWithParam<PointsCase> {
protected:
    QString pointsOf(const char* sql)
    {
        // Kept in a local because the statement owns the query that is searched below.
        const Statement st = parseStatement(QString::fromUtf8(sql));
        QStringList kinds;
        // std::get throws if the statement is not a query, so the table can hold SELECTs only.
        for (const FoldPoint& p : findFoldPoints(*std::get<std::unique_ptr<Query>>(st.body))) kinds << kindName(p.kind);
        return kinds.join(QLatin1Char(','));
    }
};

TEST_P(FoldPointsTest, FindsWhatTheBindsSettle)
{
    EXPECT_EQ(pointsOf(GetParam().sql).toStdString(), GetParam().points) << GetParam().sql;
}

// A point needs its deciding part settled, not its results: DECODE(:X, 0, A, :X) counts although
// it may return column A, while DECODE(:X, B, A, :X) does not, as :X is compared with a column.
// The largest settled condition counts once: (:M = 'C' AND NVL(:N, 0) > 1) is one Predicate, not
// two. A DECODE nested in a branch is reported as well, after the outer one.
INSTANTIATE_TEST_SUITE_P(
    Statements, FoldPointsTest,
    ::testing::Values(
        PointsCase{"ColumnsOnly", "SELECT A FROM T WHERE A = DECODE(B, 0, A, B)", ""},
        PointsCase{"DecodeOnLiterals", "SELECT A FROM T WHERE A = DECODE(1, 0, A, 1)", "Decode"},
        PointsCase{"LiteralModeSwitch", "SELECT A FROM T WHERE A = 1 AND 'C' = 'C' OR (A = 2 AND 'C' = 'O')",
                   "Predicate,Predicate"},
        PointsCase{"LiteralAgainstColumnIsNoPoint", "SELECT A FROM T WHERE A = 'C'", ""},
        PointsCase{"BindAgainstColumnIsNoPoint", "SELECT A FROM T WHERE A = :X", ""},
        PointsCase{"DecodeOnBind", "SELECT A FROM T WHERE A = DECODE(:X, 0, A, :X)", "Decode"},
        PointsCase{"DecodeOnNvlOfBind", "SELECT A FROM T WHERE A = DECODE(NVL(:X, 0), 0, A, :X)", "Decode"},
        PointsCase{"DecodeOnColumnIsNoPoint", "SELECT A FROM T WHERE A = DECODE(:X, B, A, :X)", ""},
        PointsCase{"ModeSwitch", "SELECT A FROM T WHERE A = 1 AND :M = 'C' OR A = 2 AND :M = 'O'", "Predicate,Predicate"},
        PointsCase{"WholeBindConditionIsOnePoint", "SELECT A FROM T WHERE (:M = 'C' AND NVL(:N, 0) > 1) OR A = 1",
                   "Predicate"},
        PointsCase{"SearchedCaseOnBinds", "SELECT CASE WHEN :X IS NULL THEN A ELSE B END FROM T", "Case"},
        PointsCase{"CaseWithColumnConditionIsNoPoint", "SELECT CASE WHEN :X = A THEN 1 END FROM T", ""},
        PointsCase{"PointsInsideTheChosenBranches", "SELECT DECODE(:X, 1, DECODE(:Y, 2, A, B), C) FROM T", "Decode,Decode"},
        PointsCase{"NvlOfBindWithColumnFallback", "SELECT A FROM T WHERE B = NVL(:X, B)", "Nvl"},
        PointsCase{"NvlOfColumnIsNoPoint", "SELECT A FROM T WHERE B = NVL(B, :X)", ""},
        PointsCase{"SubqueryPoint", "SELECT A FROM T WHERE EXISTS (SELECT 1 FROM U WHERE U.B = DECODE(:X, 0, U.B, :X))",
                   "Decode"},
        PointsCase{"RoutineIsNoPoint", "SELECT A FROM T WHERE PKG.F(:X) = 1", ""},
        PointsCase{"SysdateIsNoPoint", "SELECT A FROM T WHERE :D > SYSDATE", ""},
        PointsCase{"SequenceIsNoPoint", "SELECT A FROM T WHERE :D > S.NEXTVAL", ""}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::sql
