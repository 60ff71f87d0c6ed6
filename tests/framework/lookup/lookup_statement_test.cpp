/*
 * Checks how the SQL text of a lookup is built and changed. openStatement wraps a caller's query
 * into a list of lines with one marker for the search and one for the ordering; replaceSearch and
 * replaceOrder then exchange the line behind their own marker, and countStatement derives the row
 * count from the same lines. A search condition comes from Predicado, which keeps the typed value
 * apart as a bound value, and searchLine puts the quoted column and the case option around it. The
 * quoting and ordering helpers are tested alone on tables of cases, and texts without markers or
 * with an unknown operator must raise Error.
 */
#include "framework/lookup/lookup_statement.h"
#include "platform/core/errors.h"
#include "platform/data/sql_text.h"

#include <gtest/gtest.h>

namespace erp::lookup {
namespace {

const QString kCaller = QStringLiteral(
    "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\" FROM FORNECEDOR F");

// gtest builds a new fixture for each test, so every test starts from the same unsearched and
// unordered statement and may change lines freely.
class LookupStatementTest : public ::testing::Test {
protected:
    QStringList lines = openStatement(kCaller, QString());
};

TEST_F(LookupStatementTest, WrapsTheCallersQueryWithBothMarkers)
{
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SELECT * FROM ("), kCaller, QStringLiteral(")"),
                                  QStringLiteral("/* Clausula WHERE */"),
                                  QStringLiteral("/* Clausula ORDER BY */")}));
}

TEST_F(LookupStatementTest, OrderFieldIsTrimmedAndQuoted)
{
    const QStringList ordered = openStatement(kCaller, QStringLiteral("  Razão Social "));
    // The five lines of a plain statement and the ORDER BY line behind the last marker.
    ASSERT_EQ(ordered.size(), 6);
    EXPECT_EQ(ordered.last(), QStringLiteral("ORDER BY \"Razão Social\""));
    // A field of blanks is empty once trimmed and must not become an ORDER BY with an empty name.
    EXPECT_EQ(openStatement(kCaller, QStringLiteral("   ")).size(), 5);
}

TEST_F(LookupStatementTest, ANewSearchReplacesThePreviousOneAndKeepsTheOrdering)
{
    // The ordering is set first so that the search has to be inserted in front of it. The list
    // grows from 5 to 6 lines with the ordering and to 7 with the first search; the second search
    // takes the place of the first, so four lines remain from index 3 on.
    replaceOrder(lines, QStringLiteral("Código"));
    replaceSearch(lines, QStringLiteral("WHERE first"));
    replaceSearch(lines, QStringLiteral("WHERE second"));
    EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE second"),
                                         QStringLiteral("/* Clausula ORDER BY */"),
                                         QStringLiteral("ORDER BY \"Código\"")}));
}

TEST_F(LookupStatementTest, ANewOrderingReplacesThePreviousOneAndKeepsTheSearch)
{
    replaceSearch(lines, QStringLiteral("WHERE kept"));
    replaceOrder(lines, QStringLiteral("Código"));
    replaceOrder(lines, QStringLiteral("Razão Social"));
    EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE kept"),
                                         QStringLiteral("/* Clausula ORDER BY */"),
                                         QStringLiteral("ORDER BY \"Razão Social\"")}));
}

TEST_F(LookupStatementTest, MarkersInsideTheCallersTextAreNotMistakenForOurs)
{
    QStringList tricky = openStatement(QStringLiteral("SELECT 1 X /* Clausula WHERE */ FROM T"), QString());
    replaceSearch(tricky, QStringLiteral("WHERE x"));
    EXPECT_EQ(tricky[1], QStringLiteral("SELECT 1 X /* Clausula WHERE */ FROM T"));
    EXPECT_EQ(tricky[4], QStringLiteral("WHERE x"));
}

TEST_F(LookupStatementTest, AStatementWithoutMarkersIsRefused)
{
    // With no marker there is no known place for a clause, so both functions must throw and not
    // append it somewhere.
    QStringList bare{QStringLiteral("SELECT 1 FROM DUAL")};
    EXPECT_THROW(replaceSearch(bare, QStringLiteral("WHERE x")), Error);
    EXPECT_THROW(replaceOrder(bare, QStringLiteral("X")), Error);
}

// One input with its two renderings: quoted as a column name and escaped as the literal part of a
// LIKE pattern.
struct QuoteCase {
    const char* name;
    const char* input;
    const char* quoted;
    const char* escaped;
};

class QuotingTest : public ::testing::TestWithParam<QuoteCase> {};

// The two helpers guard against different characters. A double quote is doubled in an identifier
// but left alone in a pattern; a percent sign is plain text in an identifier but gets a backslash
// in a pattern.
TEST_P(QuotingTest, IdentifiersAndLikePatterns)
{
    const QuoteCase& c = GetParam();
    EXPECT_EQ(quoteIdentifier(QString::fromUtf8(c.input)).toStdString(), c.quoted);
    EXPECT_EQ(escapeLike(QString::fromUtf8(c.input)).toStdString(), c.escaped);
}

// The backslashes are doubled once more for C++: the input of EscapeCharacter is c:\x, and its
// pattern holds two backslashes, since the escape character must escape itself.
const QuoteCase kQuoteCases[] = {
    {"Plain", "Cidade", "\"Cidade\"", "Cidade"},
    {"Accents", "Razão Social", "\"Razão Social\"", "Razão Social"},
    {"DoubleQuote", "a\"b", "\"a\"\"b\"", "a\"b"},
    {"Percent", "50%", "\"50%\"", "50\\%"},
    {"Underscore", "a_b", "\"a_b\"", "a\\_b"},
    {"EscapeCharacter", "c:\\x", "\"c:\\x\"", "c:\\\\x"},
    {"SingleQuote", "O'Brien", "\"O'Brien\"", "O'Brien"},
};

INSTANTIATE_TEST_SUITE_P(Names, QuotingTest, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count must filter as the list does, whatever was searched or ordered before it.
TEST_F(LookupStatementTest, TheCountKeepsTheSearchAndLeavesTheOrderingOut)
{
    replaceOrder(lines, QStringLiteral("Código"));
    replaceSearch(lines, QStringLiteral("WHERE searched"));
    // The ordering marker and its line are gone, while the search stays inside the counted query.
    // The first closing parenthesis ends the caller's query, the last one the wrapped statement.
    EXPECT_EQ(countStatement(lines),
              (QStringList{QStringLiteral("SELECT COUNT(*) FROM ("), QStringLiteral("SELECT * FROM ("), kCaller,
                           QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("WHERE searched"), QStringLiteral(") RESULTADO")}));
    EXPECT_THROW(countStatement(QStringList{kCaller}), Error);
}

struct OrderingCase {
    const char* name;
    const char* caller;
    const char* counted;  // the caller's query as the count runs it
};

class OuterOrderingTest : public ::testing::TestWithParam<OrderingCase> {};

// Each case runs twice, on the helper alone and through the whole count, so that countStatement is
// shown to use the same rule.
TEST_P(OuterOrderingTest, OnlyTheOuterOrderingGoes)
{
    const OrderingCase& c = GetParam();
    const QString caller = QString::fromUtf8(c.caller);
    EXPECT_EQ(withoutOuterOrdering(caller).toStdString(), c.counted);
    EXPECT_EQ(countStatement(openStatement(caller, QStringLiteral("A"))).value(2).toStdString(), c.counted);
}

// The cut starts at the word ORDER, so the blank before it stays in the expected text. An ordering
// inside parentheses, a literal, a quoted name or a comment is not the outer one. One followed by
// a row limit stays with it.
const OrderingCase kOrderingCases[] = {
    {"Outer", "SELECT A FROM T ORDER BY A", "SELECT A FROM T "},
    {"None", "SELECT A FROM T", "SELECT A FROM T"},
    {"LowerCaseOverTwoLines", "select a from t order\n  by a desc, b", "select a from t "},
    {"OfACompound", "SELECT A FROM T UNION SELECT B FROM U ORDER BY 1", "SELECT A FROM T UNION SELECT B FROM U "},
    {"LastOfTwo", "SELECT (SELECT MAX(B) FROM U ORDER BY 1) M FROM T ORDER BY M", "SELECT (SELECT MAX(B) FROM U ORDER BY 1) M FROM T "},
    {"InASubQuery", "SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 5",
     "SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 5"},
    {"InAWindow", "SELECT A, ROW_NUMBER() OVER (ORDER BY A) N FROM T", "SELECT A, ROW_NUMBER() OVER (ORDER BY A) N FROM T"},
    {"WordsInTextNamesAndComments", "SELECT 'ORDER BY' \"ORDER BY\" FROM T /* ORDER BY */ -- ORDER BY\n",
     "SELECT 'ORDER BY' \"ORDER BY\" FROM T /* ORDER BY */ -- ORDER BY\n"},
    {"WordsThatOnlyContainIt", "SELECT BORDER BY_X FROM T", "SELECT BORDER BY_X FROM T"},
    {"BeforeARowLimit", "SELECT A FROM T ORDER BY A FETCH FIRST 5 ROWS ONLY",
     "SELECT A FROM T ORDER BY A FETCH FIRST 5 ROWS ONLY"},
};

INSTANTIATE_TEST_SUITE_P(Callers, OuterOrderingTest, ::testing::ValuesIn(kOrderingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The condition is the SQL text for an operator, bound the value that goes with its :PESQUISA
// parameter.
struct PredicateCase {
    const char* name;
    const char* op;
    const char* value;
    const char* condition;
    const char* bound;
};

class PredicadoTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(PredicadoTest, ConditionTextAndBoundValue)
{
    const PredicateCase& c = GetParam();
    const Predicate p = Predicado(QString::fromUtf8(c.op), QString::fromUtf8(c.value));
    EXPECT_EQ(p.condition.toStdString(), c.condition);
    EXPECT_EQ(p.value.toStdString(), c.bound);
}

// The wildcards of the three text operators go into the bound value, after the typed ones have
// been escaped: 5%_ becomes 5\%\_ and then gets a percent sign at both ends. The comparisons have
// no ESCAPE clause and pass the value unchanged, so 10% stays 10% and quotes in a value never
// reach the SQL text.
const PredicateCase kPredicateCases[] = {
    {"Iniciado", "Iniciado", "AB", "LIKE :PESQUISA ESCAPE '\\'", "AB%"},
    {"Finalizado", "Finalizado", "AB", "LIKE :PESQUISA ESCAPE '\\'", "%AB"},
    {"Contendo", "Contendo", "AB", "LIKE :PESQUISA ESCAPE '\\'", "%AB%"},
    {"WildcardsAreData", "Contendo", "5%_", "LIKE :PESQUISA ESCAPE '\\'", "%5\\%\\_%"},
    {"Equal", "=", "10%", "= :PESQUISA", "10%"},
    {"Less", "<", "M", "< :PESQUISA", "M"},
    {"LessOrEqual", "<=", "M", "<= :PESQUISA", "M"},
    {"Greater", ">", "M", "> :PESQUISA", "M"},
    {"GreaterOrEqual", ">=", "M", ">= :PESQUISA", "M"},
    {"Different", "<>", "x' OR '1'='1", "<> :PESQUISA", "x' OR '1'='1"},
};

INSTANTIATE_TEST_SUITE_P(Operators, PredicadoTest, ::testing::ValuesIn(kPredicateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Predicado, EveryListedOperatorHasACondition)
{
    for (const QString& op : searchOperators())
        EXPECT_NO_THROW(Predicado(op, QStringLiteral("x"))) << op.toStdString();
    // The table above covers nine different operators, Contendo twice. This count fails when the
    // list grows, as a reminder to add a case there.
    EXPECT_EQ(searchOperators().size(), 9);
    EXPECT_THROW(Predicado(QStringLiteral("; DROP TABLE T"), QStringLiteral("x")), Error);
}

struct SearchLineCase {
    const char* name;
    CaseOption option;
    const char* typed;
    const char* line;
    const char* bound;
};

class SearchLineTest : public ::testing::TestWithParam<SearchLineCase> {};

// Column and value must be brought to the same case, or an upper-case search would never match a
// column in mixed case.
TEST_P(SearchLineTest, ColumnExpressionAndValueFollowTheCaseOption)
{
    const SearchLineCase& c = GetParam();
    const SearchLine s = searchLine(QStringLiteral("Razão Social"), c.option, QStringLiteral("Iniciado"),
                                    QString::fromUtf8(c.typed));
    EXPECT_EQ(s.line.toStdString(), c.line);
    EXPECT_EQ(s.value.toStdString(), c.bound);
}

// For Upper, the typed text loses its outer blanks, becomes AÇÃO and then gets the percent sign of
// Iniciado, giving AÇÃO%. Exact trims as well but leaves both the column and the letters as they
// are.
const SearchLineCase kSearchLineCases[] = {
    {"Upper", CaseOption::Upper, " ação ", "WHERE UPPER(\"Razão Social\") LIKE :PESQUISA ESCAPE '\\'", "AÇÃO%"},
    {"Lower", CaseOption::Lower, "AÇÃO", "WHERE LOWER(\"Razão Social\") LIKE :PESQUISA ESCAPE '\\'", "ação%"},
    {"Exact", CaseOption::Exact, "Ação ", "WHERE \"Razão Social\" LIKE :PESQUISA ESCAPE '\\'", "Ação%"},
};

INSTANTIATE_TEST_SUITE_P(CaseOptions, SearchLineTest, ::testing::ValuesIn(kSearchLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::lookup
