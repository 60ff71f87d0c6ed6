// Planning with the bound values: every statement runs twice on the fixture's small schema,
// specialised for its binds and as translated once, and both must give Oracle's answer, for
// zeros, nulls, empty texts and the values that change a decision.

#include "engine_fixture.h"
#include "platform/erpdb/session_impl.h"

namespace erp::erpdb::testing {
namespace {

// Pairs a bind name, written without its colon, with its value. A default Variant() stands for
// NULL.
Bind bind(const char* name, Variant value) { return Bind{QString::fromUtf8(name), std::move(value)}; }

// BETWEEN includes both ends, so a period starting on this day still holds order 1, issued on the
// same date.
const TDateTime kMarch1 = TDateTime::fromParts(2025, 3, 1);
// One day after order 1: a period starting here keeps order 2 alone, as ModeCEveryCompany expects.
const TDateTime kMarch2 = TDateTime::fromParts(2025, 3, 2);
// Lies between the dates of orders 1 and 2, so as an end it keeps only order 1 and as a start it
// keeps only order 2.
const TDateTime kMarch3 = TDateTime::fromParts(2025, 3, 3);
const TDateTime kMarch31 = TDateTime::fromParts(2025, 3, 31);

// The fixture's orders: 1 (company 1, supplier 1, 01/03, sent, 'b'), 2 (company 1, supplier 2,
// 05/03, NULL), 3 (company 12, no supplier, no date, 'a').
const char* const kByCompany =
    "SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA V"
    " WHERE V.CODIGO_EMPRESA = DECODE(:E, 0, V.CODIGO_EMPRESA, :E) ORDER BY 1";
// NVL turns a NULL supplier into 0, and DECODE then compares the column with itself. That
// comparison is not true for a NULL column, so order 3, which has no supplier, stays out: :F = 0
// gives 1;2. Dropping the condition as if it meant no filter would wrongly return order 3 as well.
const char* const kBySupplier =
    "SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA V"
    " WHERE V.CODIGO_FORNECEDOR = DECODE(NVL(:F, 0), 0, V.CODIGO_FORNECEDOR, :F) ORDER BY 1";
// AND binds tighter than OR, so :M chooses between two whole filters. With 'C' the company and the
// period count and the supplier is ignored; with 'O' only the supplier counts, which is why
// ModeOOneSupplier finds order 1 although both its dates are NULL. Any other mode, NULL included,
// makes both sides fail to be true and returns nothing.
const char* const kTwoModes =
    "SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA V"
    " WHERE V.CODIGO_EMPRESA = DECODE(:E, 0, V.CODIGO_EMPRESA, :E)"
    " AND V.DATA_EMISSAO BETWEEN :D1 AND :D2 AND :M = 'C'"
    " OR (V.CODIGO_FORNECEDOR = DECODE(NVL(:F,0),0,V.CODIGO_FORNECEDOR,:F) AND :M = 'O') ORDER BY 1";

// One statement with its binds and the single outcome that both ways of running it must give.
struct PlanningCase {
    const char* name;
    // Owned text rather than a pointer, because where() builds its statements at run time.
    std::string sql;
    // Left empty by the cases written with literals, and by the one that expects the missing bind
    // to be reported.
    BindList binds;
    const char* expected;  // rendered rows, or "ERROR <code>"
};

// Builds the table as a function result, since the statements and bind lists need run-time
// construction. The cases are grouped by what decides the filter: DECODE and NVL, the two modes,
// NOT over unknowns, CASE, text against number, and last the literals.
std::vector<PlanningCase> planningCases()
{
    // Completes a condition into a query on the orders. The ORDER BY fixes the row order, without
    // which the rendered text could not be compared.
    auto where = [](const char* condition) {
        return std::string("SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA WHERE ") + condition + " ORDER BY 1";
    };
    // Arguments go mode, company, period start, period end, supplier. All five binds are supplied
    // even when the mode ignores some of them, because a missing bind is an error and not a NULL.
    auto modes = [](Variant m, Variant e, Variant d1, Variant d2, Variant f) {
        return BindList{bind("M", m), bind("E", e), bind("D1", d1), bind("D2", d2), bind("F", f)};
    };
    // In the expected text rows are parted by ';' and columns by '|', with texts in quotes. Traced
    // for kByCompany: :E = 0 matches the pair, the column is compared with itself and all three
    // orders come back; :E = 12 falls to the default and leaves order 3; a NULL :E does not match
    // 0, falls to the default NULL and leaves nothing. Under NOT, unknown must be kept apart from
    // false: NOT (:A = 1) returns all orders for 2 and none for NULL, though both would filter
    // alike without the NOT.
    return {
        {"DecodeZeroMeansEveryCompany", kByCompany, {bind("E", 0.0)}, "1;2;3"},
        {"DecodeOneCompany", kByCompany, {bind("E", 1.0)}, "1;2"},
        {"DecodeOtherCompany", kByCompany, {bind("E", std::int32_t(12))}, "3"},
        {"DecodeNullMatchesNothing", kByCompany, {bind("E", Variant())}, ""},
        {"DecodeEmptyTextIsNull", kByCompany, {bind("E", "")}, ""},
        {"DecodeZeroAsText", kByCompany, {bind("E", "0")}, "1;2;3"},
        {"DecodeCompanyAsText", kByCompany, {bind("E", "12")}, "3"},
        {"ColumnEqualsItselfSkipsNulls", kBySupplier, {bind("F", 0.0)}, "1;2"},
        {"NvlOfNullBindMeansAll", kBySupplier, {bind("F", Variant())}, "1;2"},
        {"NvlOfEmptyTextMeansAll", kBySupplier, {bind("F", "")}, "1;2"},
        {"NvlOfSupplier", kBySupplier, {bind("F", 2.0)}, "2"},
        {"ModeCOneCompany", kTwoModes, modes("C", 1.0, kMarch1, kMarch31, 0.0), "1;2"},
        {"ModeCEveryCompany", kTwoModes, modes("C", 0.0, kMarch2, kMarch31, 0.0), "2"},
        {"ModeCNullPeriodStart", kTwoModes, modes("C", 1.0, Variant(), kMarch31, 0.0), ""},
        {"ModeOEverySupplier", kTwoModes, modes("O", 1.0, kMarch1, kMarch31, 0.0), "1;2"},
        {"ModeOOneSupplier", kTwoModes, modes("O", 0.0, Variant(), Variant(), 1.0), "1"},
        {"ModeNull", kTwoModes, modes(Variant(), 0.0, kMarch1, kMarch31, 0.0), ""},
        {"ModeEmptyText", kTwoModes, modes("", 0.0, kMarch1, kMarch31, 0.0), ""},
        {"ModeUnknown", kTwoModes, modes("X", 0.0, kMarch1, kMarch31, 0.0), ""},
        {"ModeIsCaseSensitive", kTwoModes, modes("c", 0.0, kMarch1, kMarch31, 0.0), ""},
        {"NotOfTrue", where("NOT (:A = 1)"), {bind("A", 1.0)}, ""},
        {"NotOfFalse", where("NOT (:A = 1)"), {bind("A", 2.0)}, "1;2;3"},
        {"NotOfUnknownFilters", where("NOT (:A = 1)"), {bind("A", Variant())}, ""},
        // Under NOT an unknown is no false: NOT (NULL OR x) is never true.
        {"NotOfUnknownOrColumn", where("NOT (:A = 1 OR ENVIADA = 1)"), {bind("A", Variant())}, ""},
        {"NotOfFalseOrColumn", where("NOT (:A = 1 OR ENVIADA = 1)"), {bind("A", 2.0)}, "2;3"},
        {"NotOfUnknownAndFalse", where("NOT (:A = 1 AND :B = 1)"), {bind("A", Variant()), bind("B", 2.0)}, "1;2;3"},
        {"NotOfUnknownAndTrue", where("NOT (:A = 1 AND :B = 1)"), {bind("A", Variant()), bind("B", 1.0)}, ""},
        // The operand of NOT settles although it names a column: (x OR true) is true.
        {"NotOfSettledUnknown", where("NOT (:A = 1 AND (ENVIADA = 1 OR :B = 1))"), {bind("A", Variant()), bind("B", 1.0)},
         ""},
        {"NotOfSettledFalse", where("NOT (:A = 1 AND (ENVIADA = 1 OR :B = 1))"), {bind("A", 2.0), bind("B", 1.0)},
         "1;2;3"},
        {"NotOfUnsettledUnknown", where("NOT (:A = 1 AND (ENVIADA = 1 OR :B = 1))"), {bind("A", Variant()), bind("B", 2.0)},
         "2;3"},
        {"UnknownOrColumn", where(":A = 1 OR ENVIADA = 1"), {bind("A", Variant())}, "1"},
        {"TrueOrColumn", where(":A = 1 OR ENVIADA = 1"), {bind("A", 1.0)}, "1;2;3"},
        {"InListOfBind", where(":M IN ('C', 'O') AND CODIGO_EMPRESA = 1"), {bind("M", "O")}, "1;2"},
        {"InListOfNullBind", where(":M IN ('C', 'O') AND CODIGO_EMPRESA = 1"), {bind("M", Variant())}, ""},
        {"LikeOfBind", where(":P LIKE 'A%' AND CODIGO_EMPRESA = 12"), {bind("P", "Ação")}, "3"},
        {"SimpleCaseOnBind", where("CODIGO_EMPRESA = CASE :E WHEN 0 THEN CODIGO_EMPRESA ELSE :E END"), {bind("E", 0.0)},
         "1;2;3"},
        {"SimpleCaseOnNullBind", where("CODIGO_EMPRESA = CASE :E WHEN 0 THEN CODIGO_EMPRESA ELSE :E END"),
         {bind("E", Variant())}, ""},
        {"SearchedCaseWithoutElse", where("CODIGO_EMPRESA = CASE WHEN :E > 5 THEN :E END"), {bind("E", 1.0)}, ""},
        {"SearchedCaseSecondBranch",
         where("CODIGO_EMPRESA = CASE WHEN :A = 1 THEN 1 WHEN :A = 2 THEN 12 ELSE CODIGO_EMPRESA END"), {bind("A", 2.0)},
         "3"},
        {"SearchedCaseElseOnNull",
         where("CODIGO_EMPRESA = CASE WHEN :A = 1 THEN 1 WHEN :A = 2 THEN 12 ELSE CODIGO_EMPRESA END"),
         {bind("A", Variant())}, "1;2;3"},
        {"SimpleCaseSecondBranch", where("CODIGO_EMPRESA = CASE :A WHEN 'x' THEN 1 WHEN 'y' THEN 12 END"),
         {bind("A", "y")}, "3"},
        {"DecodeSecondPair", where("CODIGO_EMPRESA = DECODE(:A, 1, 1, 2, 12, CODIGO_EMPRESA)"), {bind("A", 2.0)}, "3"},
        {"DecodeDefaultAfterPairs", where("CODIGO_EMPRESA = DECODE(:A, 1, 1, 2, 12, CODIGO_EMPRESA)"), {bind("A", 7.0)},
         "1;2;3"},
        {"NvlFallsBackToColumn", where("OBSERVACAO = NVL(:T, OBSERVACAO)"), {bind("T", Variant())}, "1;3"},
        {"NvlOfText", where("OBSERVACAO = NVL(:T, OBSERVACAO)"), {bind("T", "a")}, "3"},
        {"Nvl2OfNull", where("CODIGO_EMPRESA = NVL2(:E, :E, CODIGO_EMPRESA)"), {bind("E", Variant())}, "1;2;3"},
        {"Nvl2OfValue", where("CODIGO_EMPRESA = NVL2(:E, :E, CODIGO_EMPRESA)"), {bind("E", 1.0)}, "1;2"},
        {"BetweenWithNullStart", where("DATA_EMISSAO BETWEEN NVL(:D1, DATA_EMISSAO) AND :D2"),
         {bind("D1", Variant()), bind("D2", kMarch3)}, "1"},
        {"BetweenWithNullEnd", where("DATA_EMISSAO BETWEEN :D1 AND :D2"), {bind("D1", kMarch1), bind("D2", Variant())}, ""},
        {"SettledBranchInSelectList",
         "SELECT NUMERO_ORDEM_COMPRA, CASE WHEN :A = 1 THEN OBSERVACAO ELSE 'x' END FROM TAURA_MAT.ORDEM_COMPRA ORDER BY 1",
         {bind("A", Variant())}, "1|'x';2|'x';3|'x'"},
        {"ChosenColumnInSelectList",
         "SELECT NUMERO_ORDEM_COMPRA, DECODE(:A, 1, OBSERVACAO, 'x') FROM TAURA_MAT.ORDEM_COMPRA ORDER BY 1",
         {bind("A", 1.0)}, "1|'b';2|NULL;3|'a'"},
        // A chosen text column compared with a number keeps the comparison of the DECODE: as text.
        {"TextColumnAgainstNumberBind",
         "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_TEXTO = DECODE(:X, 0, CODIGO_TEXTO, :X) ORDER BY 1",
         {bind("X", 10.0)}, ""},
        {"TextColumnEqualsItself",
         "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_TEXTO = DECODE(:X, 0, CODIGO_TEXTO, :X) ORDER BY 1",
         {bind("X", 0.0)}, "'ACME Ltda';'Beta SA'"},
        {"TextColumnAgainstTextBind",
         "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_TEXTO = DECODE(:X, 0, CODIGO_TEXTO, :X) ORDER BY 1",
         {bind("X", "20")}, "'Beta SA'"},
        {"TextColumnAgainstChosenNumberColumn",
         "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_TEXTO = DECODE(:X, 0, CODIGO_FORNECEDOR * 10, :X) ORDER BY 1",
         {bind("X", 0.0)}, "'ACME Ltda';'Beta SA'"},
        // The DECODE is text (its first result): the chosen number column compares as text,
        // '010' against '10', not as a number.
        {"ChosenNumberColumnComparesAsText",
         "SELECT F.NOME FROM TAURA_MAT.FORNECEDOR F, TAURA_MAT.MATERIAL M"
         " WHERE F.CODIGO_TEXTO = DECODE(:X, 1, 'abc', 0, M.CODIGO_MATERIAL) ORDER BY 1",
         {bind("X", 0.0)}, ""},
        {"DecodeInSubquery",
         "SELECT NOME FROM TAURA_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O"
         " WHERE O.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR AND O.CODIGO_EMPRESA = DECODE(:E, 0, O.CODIGO_EMPRESA, :E))"
         " ORDER BY 1",
         {bind("E", 12.0)}, ""},
        {"DecodeInHaving",
         "SELECT CODIGO_EMPRESA, COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA GROUP BY CODIGO_EMPRESA"
         " HAVING COUNT(*) > DECODE(:N, 0, 0, :N) ORDER BY 1",
         {bind("N", 1.0)}, "1|2"},
        {"DecodeThroughOuterJoinView",
         "SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.V_ORDEM V"
         " WHERE V.NOME_FORNECEDOR = DECODE(:N, NULL, V.NOME_FORNECEDOR, :N) ORDER BY 1",
         {bind("N", Variant())}, "1;2"},
        {"ConversionFailureStaysAnError",
         "SELECT NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA"
         " WHERE CODIGO_EMPRESA = DECODE(TO_NUMBER(:T), 0, CODIGO_EMPRESA, 1)",
         {bind("T", "abc")}, "ERROR ORA-01722"},
        {"MissingBindStaysAnError", kByCompany, {}, "ERROR ORA-01008"},
        // The same filters written with literals in place of their binds.
        {"LiteralDecodeZeroMeansEveryCompany", where("CODIGO_EMPRESA = DECODE(0, 0, CODIGO_EMPRESA, 0)"), {}, "1;2;3"},
        {"LiteralDecodeOneCompany", where("CODIGO_EMPRESA = DECODE(12, 0, CODIGO_EMPRESA, 12)"), {}, "3"},
        {"LiteralModeSwitch",
         where("CODIGO_EMPRESA = 1 AND 'C' = 'C' OR (CODIGO_FORNECEDOR = DECODE(0, 0, CODIGO_FORNECEDOR, 0) AND 'C' = 'O')"),
         {}, "1;2"},
        {"LiteralNullDecidesUnknown", where("NULL = 1 OR ENVIADA = 1"), {}, "1"},
        {"LiteralCase", where("CODIGO_EMPRESA = CASE WHEN 1 = 2 THEN 1 ELSE 12 END"), {}, "3"},
        {"LiteralNvl", where("OBSERVACAO = NVL(NULL, OBSERVACAO)"), {}, "1;3"},
        {"LiteralConversionFailureStaysAnError", where("CODIGO_EMPRESA = DECODE(TO_NUMBER('x'), 0, CODIGO_EMPRESA, 1)"), {},
         "ERROR ORA-01722"},
    };
}

// GoogleTest finds this overload through the namespace of the type and prints the case's name when
// a test fails, instead of the bytes of the struct.
void PrintTo(const PlanningCase& c, std::ostream* os) { *os << c.name; }

// Joins the engine fixture with the parameter interface, because TestWithParam would bring a
// second test base class of its own.
class BindPlanningTest : public EngineFixture, public ::testing::WithParamInterface<PlanningCase> {
protected:
    // Runs the case with planning on or off and returns either the rendered rows or the error as
    // text, so that refusals and results go through the same comparison. An exception other than
    // EngineError is not turned into text and fails the test.
    QString outcome(bool planning)
    {
        // Must be set before run(), since the flag decides how the statement about to run is
        // prepared.
        admin().impl().bindPlanning = planning;
        try {
            return run(QString::fromStdString(GetParam().sql), GetParam().binds);
        } catch (const EngineError& e) {
            return QStringLiteral("ERROR ") + e.code();
        }
    }
};

// Checks both ways against the written answer and not merely against one another, so a mistake
// they share still fails. The unplanned run comes first: if only the second check fails, the
// specialisation is what changed the answer.
TEST_P(BindPlanningTest, PlannedGivesTheRowsOfTheUnplanned)
{
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(outcome(false), expected) << GetParam().sql;
    EXPECT_EQ(outcome(true), expected) << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(Statements, BindPlanningTest, ::testing::ValuesIn(planningCases()),
                         [](const ::testing::TestParamInfo<PlanningCase>& info) { return std::string(info.param.name); });

// Tests that need more than one statement or setting in a test: which index a plan uses, and how
// prepared statements are shared between sets of binds.
class BindPlanTest : public EngineFixture {};

// Both filters have the switch form on the two columns that IX_ITEM_ORDEM is searched by. A value
// other than 0 turns a filter into a plain equality, which can search the index; 0 compares the
// column with itself, which gives no value to search for.
const QString kItems = QStringLiteral(
    "SELECT ID_ITEM_COMPRA FROM TAURA_MAT.ITEM_COMPRA I"
    " WHERE I.ANO_ORDEM_COMPRA = DECODE(:A, 0, I.ANO_ORDEM_COMPRA, :A)"
    " AND I.NUMERO_ORDEM_COMPRA = DECODE(:N, 0, I.NUMERO_ORDEM_COMPRA, :N) ORDER BY 1");

// Takes the plan of the same query and binds twice on one session, with only the flag changed, so
// the difference in the plan comes from the specialisation.
TEST_F(BindPlanTest, SettledDecodeReachesTheIndex)
{
    const BindList binds{bind("A", 2025.0), bind("N", 1.0)};
    admin().impl().bindPlanning = false;
    // Without specialisation the right side of each comparison may depend on the row's own column,
    // so there is no fixed key to look up.
    EXPECT_FALSE(admin().impl().queryPlan(kItems, binds).join(QLatin1Char(';')).contains(QLatin1String("IX_ITEM_ORDEM")));
    admin().impl().bindPlanning = true;
    // With 2025 and 1 neither DECODE matches its 0, and both become column = value. The whole text
    // between the parentheses is compared because a search on the year alone would also name the
    // index.
    EXPECT_TRUE(admin().impl().queryPlan(kItems, binds).join(QLatin1Char(';')).contains(
        QLatin1String("USING INDEX TAURA_MAT.IX_ITEM_ORDEM (ANO_ORDEM_COMPRA=? AND NUMERO_ORDEM_COMPRA=?)")));
}

// The filter written with literals in place of its binds is planned as the one with binds.
TEST_F(BindPlanTest, SettledLiteralsReachTheIndex)
{
    // DECODE(2025, 0, ...) does not match and yields 2025, DECODE(1, 0, ...) yields 1, and 'C' =
    // 'C' is true and must not stand in the way of the index.
    const QString literals = QStringLiteral(
        "SELECT ID_ITEM_COMPRA FROM TAURA_MAT.ITEM_COMPRA I"
        " WHERE I.ANO_ORDEM_COMPRA = DECODE(2025, 0, I.ANO_ORDEM_COMPRA, 2025) AND 'C' = 'C'"
        " AND I.NUMERO_ORDEM_COMPRA = DECODE(1, 0, I.NUMERO_ORDEM_COMPRA, 1) ORDER BY 1");
    // The flag is not touched here, so this also relies on planning being on in a new session.
    EXPECT_TRUE(admin().impl().queryPlan(literals, {}).join(QLatin1Char(';')).contains(
        QLatin1String("USING INDEX TAURA_MAT.IX_ITEM_ORDEM (ANO_ORDEM_COMPRA=? AND NUMERO_ORDEM_COMPRA=?)")));
    // A good plan is worth nothing with wrong rows: order 1 of 2025 has items 1 and 2.
    EXPECT_EQ(run(literals), QStringLiteral("1;2"));
}

// Regression: a query run first through execute() was cached unplanned for good.
TEST_F(BindPlanTest, QueryRunFirstThroughExecuteIsPlannedToo)
{
    const BindList binds{bind("A", 2025.0), bind("N", 1.0)};
    // The result is ignored; the call is here only so that execute() meets the statement before
    // its plan is asked for.
    admin().execute(kItems, binds);
    EXPECT_TRUE(admin().impl().queryPlan(kItems, binds).join(QLatin1Char(';')).contains(QLatin1String("IX_ITEM_ORDEM")));
}

// Every combination of zeros, nulls, empty texts, texts and numbers for the two-mode filter,
// one after the other on one session: the specialised statements, shared between
// combinations with the same decisions, return what the statement translated once returns.
TEST_F(BindPlanTest, EveryBindCombinationGivesTheUnplannedRows)
{
    const QString sql = QString::fromUtf8(kTwoModes);
    // Holds the same meaning in several types: 0.0 and "0" both ask for all companies, 12 and "12"
    // for one, and Variant() and "" are both NULL. A decision taken on the type instead of the
    // value would show up between them.
    const std::vector<Variant> companies{0.0, 1.0, std::int32_t(12), Variant(), "", "0", "12"};
    const std::vector<Variant> modes{"C", "O", Variant(), "", "X"};
    const std::vector<Variant> suppliers{0.0, 1.0, 2.0, Variant(), ""};
    // The first start keeps order 1, the second drops it, and the NULL makes the period unknown,
    // so mode C finds nothing.
    const std::vector<Variant> starts{kMarch1, kMarch3, Variant()};
    const std::vector<Variant> ends{kMarch31, Variant()};
    // Gives 7 * 5 * 5 * 3 * 2 = 1050 combinations, each run both ways. The dates change fastest,
    // so neighbouring turns often differ in a value but not in the decisions taken from it.
    for (const Variant& e : companies)
        for (const Variant& m : modes)
            for (const Variant& f : suppliers)
                for (const Variant& d1 : starts)
                    for (const Variant& d2 : ends) {
                        const BindList binds{bind("E", e), bind("M", m), bind("F", f), bind("D1", d1), bind("D2", d2)};
                        // Switched off and on again in each turn: the unplanned result is the
                        // reference, and statements prepared under one setting must not answer for
                        // the other.
                        admin().impl().bindPlanning = false;
                        const QString unplanned = run(sql, binds);
                        admin().impl().bindPlanning = true;
                        // ASSERT stops at the first difference, whose binds are printed; with
                        // EXPECT one wrong decision could repeat its failure over hundreds of
                        // combinations.
                        ASSERT_EQ(run(sql, binds), unplanned)
                            << "E=" << renderValue(e).toStdString() << " M=" << renderValue(m).toStdString()
                            << " F=" << renderValue(f).toStdString() << " D1=" << renderValue(d1).toStdString()
                            << " D2=" << renderValue(d2).toStdString();
                    }
}

// One specialised statement serves every set of binds with the same decisions, and a new
// decision gets its own: run in turn on one session, each set gets its own rows.
TEST_F(BindPlanTest, SpecialisedStatementsServeLaterBinds)
{
    // The order of the runs matters. 2025/2 takes the same decisions as 2025/1 with another value,
    // so a value frozen into the shared statement would give 1;2 again instead of 3. 2025/0 and
    // 0/1 each settle one filter differently and need their own statement. The last run repeats
    // the first, to show that the ones between did not replace its result.
    const struct {
        double ano;
        double numero;
        const char* expected;
    } runs[] = {{2025, 1, "1;2"}, {2025, 2, "3"}, {2025, 0, "1;2;3"}, {2024, 1, ""}, {0, 1, "1;2"}, {2025, 1, "1;2"}};
    for (const auto& r : runs)
        EXPECT_EQ(run(kItems, {bind("A", r.ano), bind("N", r.numero)}), QString::fromUtf8(r.expected))
            << r.ano << "/" << r.numero;
}

}  // namespace
}  // namespace erp::erpdb::testing
