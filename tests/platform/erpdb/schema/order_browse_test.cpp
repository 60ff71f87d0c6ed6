// The order browser's statement on the order view, planned with its bind values: the rows of
// each search as Oracle gives them, the same rows as the statement translated once, and the
// order indexes reached through the view.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/session_impl.h"

#include <gtest/gtest.h>

#include <map>

namespace erp::erpdb::testing {
namespace {

const TDateTime kToday = TDateTime::fromParts(2025, 3, 15);

// The browser's statement as the module sends it.
const QString kBrowse = QStringLiteral(
    "SELECT 0 SELECIONADO, V.*, V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,\n"
    "'('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA\n"
    "FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V\n"
    "WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)\n"
    "AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C'\n"
    "OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')\n"
    "ORDER BY V.ANO_ORDEM_COMPRA DESC,\nV.NUMERO_ORDEM_COMPRA DESC");

struct BrowseCase {
    const char* name;
    Variant empresa;
    Variant inicial;
    Variant final;
    Variant origem;
    Variant ordemVenda;
    const char* orders;  // the fixture's orders listed, by name, newest number first
};

void PrintTo(const BrowseCase& c, std::ostream* os) { *os << c.name; }

BindList binds(const BrowseCase& c)
{
    return {{QStringLiteral("CODIGO_EMPRESA"), c.empresa},
            {QStringLiteral("DATA_INICIAL"), c.inicial},
            {QStringLiteral("DATA_FINAL"), c.final},
            {QStringLiteral("ORIGEM"), c.origem},
            {QStringLiteral("ID_ORDEM_VENDA"), c.ordemVenda}};
}

const Variant kFrom = kToday.addDays(-30);
const Variant kTo = kToday;

const BrowseCase kCases[] = {
    {"CompanyOnePeriod", 1.0, kFrom, kTo, "C", 0.0, "g,f,a"},
    {"EveryCompanyPeriod", 0.0, kFrom, kTo, "C", 0.0, "g,f,e,c,a"},
    {"CompanyTwoPeriod", 2.0, kFrom, kTo, "C", Variant(), "e,c"},
    {"CompanyAsIntegerBind", std::int32_t(2), kFrom, kTo, "C", 0.0, "e,c"},
    {"NullCompany", Variant(), kFrom, kTo, "C", 0.0, ""},
    {"EmptyTextCompany", "", kFrom, kTo, "C", 0.0, ""},
    {"NullPeriodStart", 1.0, Variant(), kTo, "C", 0.0, ""},
    {"NullPeriodEnd", 0.0, kFrom, Variant(), "C", 0.0, ""},
    {"ModeOneSalesOrder", 1.0, kFrom, kTo, "O", 500.0, "d"},
    {"ModeOSalesOrderOfOtherCompany", 1.0, kFrom, kTo, "O", 501.0, "e"},
    {"ModeOZeroMeansEverySalesOrder", 1.0, kFrom, kTo, "O", 0.0, "e,d"},
    {"ModeONullMeansEverySalesOrder", 1.0, Variant(), Variant(), "O", Variant(), "e,d"},
    {"ModeOEmptyTextMeansEverySalesOrder", 0.0, kFrom, kTo, "O", "", "e,d"},
    {"ModeOUnknownSalesOrder", 1.0, kFrom, kTo, "O", 999.0, ""},
    {"NullMode", 0.0, kFrom, kTo, Variant(), 0.0, ""},
    {"EmptyTextMode", 0.0, kFrom, kTo, "", 0.0, ""},
    {"UnknownMode", 0.0, kFrom, kTo, "X", 0.0, ""},
};

// Orders a to g: a company 1 five days ago, b company 1 out of the period, c company 2 three
// days ago, d company 1's sales order 500 long ago, e company 2's sales order 501 two days
// ago, f company 1 today, g company 1 on the first day of the period.
class OrderBrowseTest : public ::testing::Test {
protected:
    ErpFixture fx;
    std::map<std::int64_t, QString> names;  // NUMERO_ORDEM_COMPRA -> a..g

    void SetUp() override
    {
        const int second = fx.company();
        auto add = [&](const char* name, OrderRow row) { names[fx.order(std::move(row)).numero] = QString::fromUtf8(name); };
        add("a", {.emissao = kToday.addDays(-5)});
        add("b", {.emissao = kToday.addDays(-40)});
        add("c", {.empresa = second, .emissao = kToday.addDays(-3)});
        add("d", {.emissao = kToday.addDays(-100), .origem = QStringLiteral("O"), .ordemVenda = 500});
        add("e", {.empresa = second, .emissao = kToday.addDays(-2), .origem = QStringLiteral("O"), .ordemVenda = 501});
        add("f", {.emissao = kToday});
        add("g", {.emissao = kToday.addDays(-30)});
    }

    // Every value of every row, and the names of the orders listed.
    std::pair<std::string, std::string> browse(Session& s, const BindList& b)
    {
        const ResultSet r = s.query(kBrowse, b);
        const int numero = r.columnIndex(QStringLiteral("NUMERO_ORDEM_COMPRA"));
        QStringList rows;
        QStringList listed;
        for (const auto& row : r.rows) {
            QStringList values;
            for (const Variant& v : row) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            rows << values.join(QLatin1Char('|'));
            listed << names[row[size_t(numero)].toInt()];
        }
        return {rows.join(QLatin1Char('\n')).toStdString(), listed.join(QLatin1Char(',')).toStdString()};
    }

    QString plan(const BindList& b) { return fx.session().impl().queryPlan(kBrowse, b).join(QLatin1Char('\n')); }
};

class OrderBrowseSearchTest : public OrderBrowseTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(OrderBrowseSearchTest, ListsTheOrdersOfTheSearch)
{
    if (fx.session().isServer()) {
        // The server plans with the values itself.
        EXPECT_EQ(browse(fx.session(), binds(GetParam())).second, GetParam().orders);
        return;
    }
    fx.session().impl().bindPlanning = false;
    const auto unplanned = browse(fx.session(), binds(GetParam()));
    fx.session().impl().bindPlanning = true;
    const auto planned = browse(fx.session(), binds(GetParam()));
    EXPECT_EQ(unplanned.second, GetParam().orders);
    EXPECT_EQ(planned.second, GetParam().orders);
    EXPECT_EQ(planned.first, unplanned.first);
}

INSTANTIATE_TEST_SUITE_P(Searches, OrderBrowseSearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Searches one after the other on one session share the specialised statements; each still
// gets its own rows.
TEST_F(OrderBrowseTest, SearchesInTurnKeepTheirOwnRows)
{
    for (const BrowseCase& c : kCases) EXPECT_EQ(browse(fx.session(), binds(c)).second, c.orders) << c.name;
}

// The list shows its first rows without sorting the whole result: the company's index gives
// them in the list's order.
TEST_F(OrderBrowseTest, CompanySearchReadsTheCompanysIndexInTheListsOrder)
{
    if (fx.session().isServer()) GTEST_SKIP() << "the embedded engine's own planner";
    const BindList b = binds(kCases[0]);
    fx.session().impl().bindPlanning = false;
    EXPECT_FALSE(plan(b).contains(QLatin1String("IX_ORDEM_COMPRA_EMPRESA_ORDEM")));
    fx.session().impl().bindPlanning = true;
    EXPECT_TRUE(plan(b).contains(QLatin1String("SEARCH O USING INDEX TAURA_MAT.IX_ORDEM_COMPRA_EMPRESA_ORDEM (CODIGO_EMPRESA=?)")))
        << plan(b).toStdString();
    EXPECT_FALSE(plan(b).contains(QLatin1String("TEMP B-TREE"))) << plan(b).toStdString();
}

TEST_F(OrderBrowseTest, EveryCompanySearchUsesTheEmissionDateIndex)
{
    if (fx.session().isServer()) GTEST_SKIP() << "the embedded engine's own planner";
    const BindList b = binds(kCases[1]);
    EXPECT_TRUE(plan(b).contains(
        QLatin1String("SEARCH O USING INDEX TAURA_MAT.IX_ORDEM_COMPRA_DATA_EMISSAO (DATA_EMISSAO>? AND DATA_EMISSAO<?)")))
        << plan(b).toStdString();
}

TEST_F(OrderBrowseTest, SalesOrderSearchUsesTheSalesOrderIndexThroughTheView)
{
    if (fx.session().isServer()) GTEST_SKIP() << "the embedded engine's own planner";
    const BindList b = binds(kCases[8]);
    EXPECT_TRUE(plan(b).contains(QLatin1String("SEARCH O USING INDEX TAURA_MAT.IX_ORDEM_COMPRA_VENDA (ID_ORDEM_VENDA=?)")))
        << plan(b).toStdString();
}

}  // namespace
}  // namespace erp::erpdb::testing
