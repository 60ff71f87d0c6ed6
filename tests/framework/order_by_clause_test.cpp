// The statement text a title click gives a plain grid's query.
#include "framework/detail_grid.h"
#include "framework/order_by_clause.h"
#include "framework_fixture.h"

namespace erp {
namespace {

// One row of the table: the statement goes in as a list of lines, and the whole resulting list is
// compared, so the lines meant to stay untouched are pinned along with the new ones.
struct OrderCase {
    const char* name;
    QStringList lines;
    QString field;
    QStringList expected;
};

class OrderedByColumn : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedByColumn, RewritesTheStatement)
{
    EXPECT_EQ(orderedByColumn(GetParam().lines, GetParam().field), GetParam().expected);
}

const QString kMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString kWhere = QStringLiteral("/* Clausula WHERE */");

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedByColumn,
    ::testing::Values(
        OrderCase{"WithoutMarkerAppendsTheWhereMarker",
                  {QStringLiteral("SELECT * FROM T")},
                  QStringLiteral("NOME"),
                  {QStringLiteral("SELECT * FROM T"), kWhere, kMarker, QStringLiteral("ORDER BY \"NOME\"")}},
        OrderCase{"ReplacesFromTheLastMarkerOn",
                  {QStringLiteral("SELECT * FROM T"), kMarker, QStringLiteral("ORDER BY \"A\""), kMarker,
                   QStringLiteral("ORDER BY \"B\"")},
                  QStringLiteral("C"),
                  {QStringLiteral("SELECT * FROM T"), kMarker, QStringLiteral("ORDER BY \"A\""), kMarker,
                   QStringLiteral("ORDER BY \"C\"")}},
        OrderCase{"AMarkerOnTheFirstLineIsNotRecognised",
                  {kMarker, QStringLiteral("SELECT * FROM T")},
                  QStringLiteral("X"),
                  {kMarker, QStringLiteral("SELECT * FROM T"), kWhere, kMarker, QStringLiteral("ORDER BY \"X\"")}},
        OrderCase{"DoublesAQuoteInTheName",
                  {QStringLiteral("SELECT 1 \"A\"\"B\" FROM T"), kMarker},
                  QStringLiteral("A\"B"),
                  {QStringLiteral("SELECT 1 \"A\"\"B\" FROM T"), kMarker, QStringLiteral("ORDER BY \"A\"\"B\"")}}),
    [](const auto& info) { return std::string(info.param.name); });

class CliqueTituloTest : public test::FrameworkFixture {};

TEST_F(CliqueTituloTest, ReopensTheQueryOrderedByTheColumn)
{
    // The administrator's table, read through the role (on the server a buyer makes no tables).
    admin(QStringLiteral("CREATE TABLE TAURA_MAT.T_TITULO (CODIGO NUMBER(4), NOME VARCHAR2(20))"));
    // The names run against the codes, so Zeta comes first by CODIGO and Alfa first by NOME. With
    // both in the same order the test could not tell whether the click had reordered anything.
    admin(QStringLiteral("INSERT INTO TAURA_MAT.T_TITULO VALUES (1, 'Zeta')"));
    admin(QStringLiteral("INSERT INTO TAURA_MAT.T_TITULO VALUES (2, 'Alfa')"));
    // The query below runs on connection(), not through admin(), and needs this grant to read the
    // table.
    admin(QStringLiteral("GRANT SELECT ON TAURA_MAT.T_TITULO TO TAURA_USER"));
    Query query(&connection());
    query.setSql(
        QStringList{QStringLiteral("SELECT CODIGO, NOME FROM TAURA_MAT.T_TITULO"), kMarker, QStringLiteral("ORDER BY CODIGO")});
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Zeta"));
    // The query is open when the title is clicked and must come back open on its first row, since
    // the checks below read the field without opening it again.
    TCF_DetailGridXE::CliqueTitulo(query, QStringLiteral("NOME"));
    EXPECT_TRUE(query.active());
    EXPECT_EQ(query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Alfa"));
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"NOME\""));
}

}  // namespace
}  // namespace erp
