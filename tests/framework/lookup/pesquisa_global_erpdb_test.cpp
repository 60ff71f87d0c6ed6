// The lookup dialog on the embedded ERP database, with the supplier lookup exactly as the order
// editor sends it: schema-qualified table, accented aliases, upper-case search.
#include "pesquisa_global_erp_fixture.h"
#include "platform/data/statement_monitor.h"

namespace erp::lookup::testing {
namespace {

TEST_F(PesquisaGlobalErpTest, AccentedTextIsUpperCasedAndASingleMatchReturns)
{
    EXPECT_EQ(searchFor(QStringLiteral("açã")).toInt(), codes[0]);  // "AÇÃ" begins only "Ação ..."
    EXPECT_EQ(searchFor(QStringLiteral("AÇÚ")).toInt(), codes[1]);
}

TEST_F(PesquisaGlobalErpTest, WildcardsAndQuotesAreData)
{
    StatementRecorder recorder(connection.monitor());
    // An unescaped "%" would also match "5000 Parafusos", and two matches do not return at once.
    EXPECT_EQ(searchFor(QStringLiteral("50%")).toInt(), codes[3]);
    EXPECT_TRUE(searchFor(QStringLiteral("%' OR 'A'='A")).isNull());  // nothing holds that text
    ASSERT_FALSE(recorder.statements().empty());
    EXPECT_FALSE(recorder.statements().back().sql.contains(QStringLiteral("OR 'A'")));
}

}  // namespace
}  // namespace erp::lookup::testing
