// The ERP's routines as the module calls them, through SQL in a session with the role.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

// Calls the ERP's stored functions and packages by SQL text, as a client would, and checks the
// values and error codes that come back. Each test owns a fresh ErpFixture, fills it with the
// companies, suppliers, orders or accounts it needs, and then queries through the fixture's
// session or one logged on for the case. Setup has to come before the call, since the routines
// answer from the stored rows. Derived fixtures add helpers for cost distribution, and two
// parameterized suites run user rights and due dates over tables of cases.
struct RoutinesTest : ::testing::Test {
    ErpFixture fx;

    // Returns the first column of the first row, from the given session or, when none is given,
    // the fixture's own. An empty result throws at the bounds-checked access instead of passing as
    // a null, so the null checks in these tests prove that a row came back.
    Variant value(const QString& sql, const BindList& binds = {}, Session* s = nullptr)
    {
        const ResultSet r = (s ? *s : fx.session()).query(sql, binds);
        return r.rows.at(0).at(0);
    }
};

TEST_F(RoutinesTest, CurrentCompanyIsWhatSetEmpresaSet)
{
    // The company must exist before it is set, because SET_EMPRESA refuses unknown codes.
    fx.company({.codigo = 4});
    // The package keeps the company between calls, so setting and reading have to go through the
    // same session.
    fx.session().execute(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"),
                         {{QStringLiteral("empresa"), 4.0}});
    EXPECT_EQ(value(QStringLiteral("select TAURA.PKG_TAURA.Get_Empresa EMPRESA from dual")).toInt(), 4);
    // Zero is accepted as well and reads back as 0, not as null or as the earlier 4.
    fx.session().execute(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"),
                         {{QStringLiteral("empresa"), 0.0}});
    EXPECT_EQ(value(QStringLiteral("select TAURA.PKG_TAURA.Get_Empresa EMPRESA from dual")).toInt(), 0);
}

TEST_F(RoutinesTest, SetEmpresaRefusesAnUnknownCompany)
{
    try {
        fx.session().execute(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"),
                             {{QStringLiteral("empresa"), 99.0}});
        // Reached just when the call raised nothing; without it an accepted company would let the
        // test pass in silence.
        ADD_FAILURE() << "company 99 was accepted";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-20001"));
    }
}

TEST_F(RoutinesTest, NlsParametersAreSetForTheSession)
{
    EXPECT_NO_THROW(fx.session().execute(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;")));
}

// The optional values are the flags stored for the user, where an empty one means null; the last
// three numbers are what the package should report. The flags are negative: 1 forbids the action,
// while 0 and null allow it.
struct RightsCase {
    const char* name;
    std::optional<int> noInsert, noUpdate, noDelete;
    int insert, update, remove;
};

class UserRightsTest : public ::testing::TestWithParam<RightsCase> {
protected:
    ErpFixture fx;
};

TEST_P(UserRightsTest, PackageReportsTheUsersRights)
{
    const RightsCase& c = GetParam();
    fx.user({.name = QStringLiteral("USUARIO1"), .noInsert = c.noInsert, .noUpdate = c.noUpdate,
             .noDelete = c.noDelete, .empresas = {1}});
    // The package answers for the user who is logged on, so the rights can be seen only in a
    // session of that user, opened after the user has been created with its flags.
    auto s = fx.logon(QStringLiteral("USUARIO1"));
    // NVL turns a null flag into 0, which is why the case with empty flags expects zeros.
    const ResultSet r = s->query(QStringLiteral(
        "SELECT NVL(taura.pkg_taura.get_NO_INSERT,0) NO_INSERT, NVL(taura.pkg_taura.get_NO_UPDATE,0) NO_UPDATE,"
        " NVL(taura.pkg_taura.get_NO_DELETE,0) NO_DELETE from DUAL"));
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), c.insert);
    EXPECT_EQ(r.rows.at(0).at(1).toInt(), c.update);
    EXPECT_EQ(r.rows.at(0).at(2).toInt(), c.remove);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, UserRightsTest,
    ::testing::Values(RightsCase{"null_allows_everything", {}, {}, {}, 0, 0, 0},
                      RightsCase{"zero_allows", 0, 0, 0, 0, 0, 0},
                      RightsCase{"may_not_create", 1, 0, 0, 1, 0, 0},
                      RightsCase{"may_only_read", 1, 1, 1, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutinesTest, UserWithoutRightsRowMayDoEverything)
{
    // Read without NVL on purpose: a user with no stored rights gets null from the package, not 0,
    // and callers have to treat null as permission.
    EXPECT_TRUE(value(QStringLiteral("SELECT taura.pkg_taura.get_NO_INSERT FROM DUAL")).isNull());
}

TEST_F(RoutinesTest, CompanyPermissionFollowsTheUsersCompanies)
{
    // Exists but isn't granted to the fixture's user, so a refusal can't be put down to an unknown
    // company. Company 1 is already there and granted.
    fx.company({.codigo = 5, .allowUser = false});
    const QString sql = QStringLiteral("SELECT taura.permissao_empresa(:c) FROM DUAL");
    EXPECT_EQ(value(sql, {{QStringLiteral("c"), std::int64_t(1)}}).toInt(), 1);
    EXPECT_EQ(value(sql, {{QStringLiteral("c"), std::int64_t(5)}}).toInt(), 0);
    // The same function as a row filter: it gets each row's company code, and company 5 drops out,
    // which leaves one row.
    const ResultSet r = fx.session().query(QStringLiteral(
        "select codigo_empresa from taura_fis.empresa where taura.permissao_empresa(codigo_empresa) = 1"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
}

TEST_F(RoutinesTest, CnpjIsFormatted)
{
    EXPECT_EQ(value(QStringLiteral("SELECT taura.formata_cnpj('11222333000181') FROM DUAL")).toString(),
              QStringLiteral("11.222.333/0001-81"));
    // Null in gives null out, not an empty pattern of dots and dashes.
    EXPECT_TRUE(value(QStringLiteral("SELECT taura.formata_cnpj(NULL) FROM DUAL")).isNull());
}

TEST_F(RoutinesTest, MaterialNameIsTheSuppliersOwnOrNull)
{
    const int material = fx.material();
    const int supplier = fx.defaultSupplier();
    // A second supplier with no name of its own for the material. Asking for it shows that the
    // function returns null and doesn't fall back on another supplier's name or the material's
    // general one.
    const int other = fx.supplier();
    fx.insert(QStringLiteral("TAURA_MAT.MATERIAL_FORNECEDOR"),
              {{QStringLiteral("CODIGO_MATERIAL"), std::int64_t(material)},
               {QStringLiteral("CODIGO_FORNECEDOR"), std::int64_t(supplier)},
               {QStringLiteral("NOME_MATERIAL_FORNECEDOR"), QStringLiteral("PARAFUSO ZINCADO REF. 88")}});
    const QString sql = QStringLiteral("SELECT TAURA_MAT.nome_material(:m, :f) FROM DUAL");
    EXPECT_EQ(value(sql, {{QStringLiteral("m"), std::int64_t(material)}, {QStringLiteral("f"), std::int64_t(supplier)}})
                  .toString(),
              QStringLiteral("PARAFUSO ZINCADO REF. 88"));
    EXPECT_TRUE(value(sql, {{QStringLiteral("m"), std::int64_t(material)}, {QStringLiteral("f"), std::int64_t(other)}})
                    .isNull());
}

TEST_F(RoutinesTest, PaymentConditionTextNamesTheConditionAndItsTerms)
{
    // Two terms, at 30 and 60 days with half the value each; they come back in the text as 30/60.
    const int condition = fx.paymentCondition({{30, 50}, {60, 50}});
    const int d30 = fx.paymentForm(30);
    const int d60 = fx.paymentForm(60);
    const OrderKey k = fx.order({.condicaoPagamento = condition,
                                 .items = {{.quantidade = 1, .valorUnitario = 100}},
                                 .installments = {{.formaPagamento = d30, .valor = 50, .vencimento = TDateTime::fromParts(2025, 4, 14)},
                                                  {.formaPagamento = d60, .valor = 50, .vencimento = TDateTime::fromParts(2025, 5, 14)}}});
    const QString text = value(QStringLiteral("SELECT taura_mat.f_condicao_pagamento(:a, :n) FROM DUAL"),
                               {{QStringLiteral("a"), std::int64_t(k.ano)}, {QStringLiteral("n"), k.numero}})
                             .toString();
    // The fixture hands out the condition's number, so the expected text is built from it.
    EXPECT_EQ(text, QStringLiteral("CONDIÇÃO %1 (30/60 dias)").arg(condition));
    // An order without a payment condition gives null instead of a text with empty brackets.
    const OrderKey none = fx.order({});
    EXPECT_TRUE(value(QStringLiteral("SELECT taura_mat.f_condicao_pagamento(:a, :n) FROM DUAL"),
                      {{QStringLiteral("a"), std::int64_t(none.ano)}, {QStringLiteral("n"), none.numero}})
                    .isNull());
}

// A date to ask about and the business day expected for company 1. A date that is already a
// business day expects itself.
struct DueDateCase {
    const char* name;
    TDateTime date;
    TDateTime expected;
};

class DueDateTest : public ::testing::TestWithParam<DueDateCase> {
protected:
    ErpFixture fx;
};

TEST_P(DueDateTest, PostponesToTheNextBusinessDay)
{
    // The calendar is the same for each case, so a case differs just in the date it asks about. In
    // the holiday calls a company of 0 means all companies, and the last argument makes the day
    // repeat each year.
    fx.company({.codigo = 2});
    fx.holiday(TDateTime::fromParts(2025, 4, 18));                  // Friday, every company
    fx.holiday(TDateTime::fromParts(2025, 4, 21), 0, true);         // Monday, every year
    fx.holiday(TDateTime::fromParts(2025, 8, 25), 1, true);         // company 1 only
    const Variant due = fx.session()
                            .query(QStringLiteral("SELECT TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:e, :d) FROM DUAL"),
                                   {{QStringLiteral("e"), std::int64_t(1)}, {QStringLiteral("d"), GetParam().date}})
                            .rows.at(0)
                            .at(0);
    // Compares the days alone, so a time of day in the result would not matter.
    EXPECT_EQ(due.toDateTime().toDate(), GetParam().expected.toDate());
}

// The longest chain starts on a Friday holiday, passes Saturday and Sunday, meets the yearly
// holiday on Monday and ends on Tuesday, so each step has to be checked again after moving. The
// following year the yearly holiday falls on a Tuesday and moves the date by one day.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DueDateTest,
    ::testing::Values(
        DueDateCase{"weekday_stays", TDateTime::fromParts(2025, 4, 16), TDateTime::fromParts(2025, 4, 16)},
        DueDateCase{"saturday_moves_to_monday", TDateTime::fromParts(2025, 3, 22), TDateTime::fromParts(2025, 3, 24)},
        DueDateCase{"sunday_moves_to_monday", TDateTime::fromParts(2025, 3, 23), TDateTime::fromParts(2025, 3, 24)},
        DueDateCase{"holiday_then_weekend_then_yearly_holiday", TDateTime::fromParts(2025, 4, 18),
                    TDateTime::fromParts(2025, 4, 22)},
        DueDateCase{"yearly_holiday_in_another_year", TDateTime::fromParts(2026, 4, 21), TDateTime::fromParts(2026, 4, 22)},
        DueDateCase{"company_holiday", TDateTime::fromParts(2025, 8, 25), TDateTime::fromParts(2025, 8, 26)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutinesTest, CompanyHolidayDoesNotMoveAnotherCompanysDates)
{
    fx.company({.codigo = 2});
    fx.holiday(TDateTime::fromParts(2025, 8, 25), 1);
    // Asks for company 2 on a Monday that is a holiday for company 1 alone. The date must stay,
    // where the same question for company 1 moves it to Tuesday.
    const Variant due = value(QStringLiteral("SELECT TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(2, :d) FROM DUAL"),
                              {{QStringLiteral("d"), TDateTime::fromParts(2025, 8, 25)}});
    EXPECT_EQ(due.toDateTime().toDate(), QDate(2025, 8, 25));
}

TEST_F(RoutinesTest, PaymentDataPendencyReadsTheSupplier)
{
    // Form B is complete with just a bank, while form D with a bank and an agency still lacks the
    // account, so the answers are 0 and 1.
    const int complete = fx.supplier({.formaLancamento = QStringLiteral("B"), .banco = 1});
    const int deposit = fx.supplier({.formaLancamento = QStringLiteral("D"), .banco = 1, .agencia = 1234});
    const QString sql = QStringLiteral(
        "  SELECT TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(:CODIGO_FORNECEDOR)PENDENCIA "
        "    FROM TAURA.DUAL ");
    EXPECT_EQ(value(sql, {{QStringLiteral("CODIGO_FORNECEDOR"), double(complete)}}).toInt(), 0);
    EXPECT_EQ(value(sql, {{QStringLiteral("CODIGO_FORNECEDOR"), double(deposit)}}).toInt(), 1);
    // A supplier code that doesn't exist counts as pending and raises no error.
    EXPECT_EQ(value(sql, {{QStringLiteral("CODIGO_FORNECEDOR"), 9999.0}}).toInt(), 1);
}

// Adds the two steps the distribution tests share: generating an item's cost rows from a table of
// percentages and reading them back.
struct DistributionFixture : RoutinesTest {
    // Reads the rows in the order of their own ids. The tests rely on that order to tell which row
    // is the last and so carries the remainder.
    std::vector<std::pair<std::int64_t, double>> rowsOf(std::int64_t item)
    {
        std::vector<std::pair<std::int64_t, double>> rows;
        for (const auto& r : fx.session()
                                 .query(QStringLiteral("SELECT CODIGO_EMPENHO, VALOR FROM TAURA_MAT.ITEM_COMPRA_CUSTO"
                                                       " WHERE ID_ITEM_COMPRA = :i ORDER BY ID_ITEM_COMPRA_CUSTO"),
                                        {{QStringLiteral("i"), item}})
                                 .rows)
            rows.emplace_back(r[0].toInt(), r[1].toDouble());
        return rows;
    }
    // Runs the package call and the COMMIT in one block. When the call raises an error the block
    // ends there and the COMMIT is not reached.
    void generate(int table, std::int64_t item)
    {
        fx.session().execute(
            QStringLiteral("BEGIN taura_ger.pkg_tabela_rateio_item.incluir_distribuicao_compra(:p_id_tabela_rateio,"
                           " :p_id_item_compra); COMMIT; END;"),
            {{QStringLiteral("p_id_tabela_rateio"), double(table)}, {QStringLiteral("p_id_item_compra"), double(item)}});
    }
};

TEST_F(DistributionFixture, DistributionTableSplitsTheItemWithTheRemainderLast)
{
    fx.account(3101001);
    fx.account(3101002);
    fx.account(3101003);
    // The item costs 100.01. Two shares of 33.33% come to 33.333, rounded to 33.33 each, and the
    // last row takes 100.01 - 66.66 = 33.35. Its own 33.34% would give 33.34 and lose a cent.
    const int table = fx.distributionTable({{3101001, 0, 33.33}, {3101002, 0, 33.33}, {3101003, 0, 33.34}});
    const OrderKey k = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100.01, .tipoAplicacao = QStringLiteral("A")}}});
    generate(table, k.items[0]);
    const auto rows = rowsOf(k.items[0]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].second, 33.33);
    EXPECT_DOUBLE_EQ(rows[1].second, 33.33);
    EXPECT_DOUBLE_EQ(rows[2].second, 33.35);
    // Ties the remainder to the table's last account, which shows that the rows were written in
    // the table's order.
    EXPECT_EQ(rows[2].first, 3101003);
}

TEST_F(DistributionFixture, GeneratingAgainReplacesTheRows)
{
    fx.account(3101001);
    const int table = fx.distributionTable({{3101001, 0, 100}});
    const OrderKey k = fx.order({.items = {{.quantidade = 2, .valorUnitario = 10, .tipoAplicacao = QStringLiteral("A")}}});
    generate(table, k.items[0]);
    // The second run must replace the first one's row. Adding to it would leave two rows and count
    // the cost twice; instead one row holds the full 2 x 10 = 20.
    generate(table, k.items[0]);
    const auto rows = rowsOf(k.items[0]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].second, 20.0);
}

TEST_F(DistributionFixture, UnknownTableFailsAndLeavesTheRows)
{
    fx.account(3101001);
    const int table = fx.distributionTable({{3101001, 0, 100}});
    const OrderKey k = fx.order({.items = {{.quantidade = 1, .valorUnitario = 5, .tipoAplicacao = QStringLiteral("A")}}});
    generate(table, k.items[0]);
    // Table 999 doesn't exist. The rows are then read in the same session, where even an
    // uncommitted delete would show, so a count of 1 proves that the failed call left the earlier
    // row in place.
    EXPECT_THROW(generate(999, k.items[0]), EngineError);
    EXPECT_EQ(rowsOf(k.items[0]).size(), 1u);
}

TEST_F(RoutinesTest, AccountHasChildrenOnlyWhenSomeAccountNamesItAsParent)
{
    const int parent = fx.account(31);
    // The third argument names the parent. The link is stored on the child, so the parent's answer
    // of 1 comes from finding another account that points to it, and the leaf has none.
    const int leaf = fx.account(3101, 0, parent);
    const QString sql = QStringLiteral("SELECT TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:c) FROM DUAL");
    EXPECT_EQ(value(sql, {{QStringLiteral("c"), std::int64_t(parent)}}).toInt(), 1);
    EXPECT_EQ(value(sql, {{QStringLiteral("c"), std::int64_t(leaf)}}).toInt(), 0);
}

}  // namespace
}  // namespace erp::erpdb::testing
