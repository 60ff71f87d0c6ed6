// The data layer's "Ora" driver over the embedded ERP database.

#include "engine_fixture.h"
#include "platform/erpdb/ora_driver.h"

namespace erp::erpdb::testing {
namespace {

// Uses the driver directly, below the data layer's connection and query classes, and checks what
// its sessions and cursors report: column types and sizes, affected rows, transactions and error
// codes. Each test opens a driver session on the fixture's database through open(), which
// registers the driver first; run() looks at the result from the fixture's separate admin session.
class OraDriverTest : public EngineFixture {
protected:
    std::unique_ptr<DriverSession> open(const QString& password)
    {
        registerOraDriver();
        // Looked up as "ora" while the parameters say "Ora": the name must be found in either
        // case.
        return findDriver(QStringLiteral("ora"))->open(ParamList{{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                                                                 {QStringLiteral("Database"), path()},
                                                                 {QStringLiteral("User_Name"), QStringLiteral("ADMIN")},
                                                                 {QStringLiteral("Password"), password}});
    }
};

TEST_F(OraDriverTest, QueriesReportColumnsForTheTypeMapping)
{
    auto s = open(adminPassword());
    // The bind is passed as NUMERO for :numero, so names must match regardless of case.
    auto c = s->execute(QStringLiteral("SELECT NUMERO_ORDEM_COMPRA, VALOR_TOTAL, DATA_EMISSAO, OBSERVACAO, COUNT(*) OVER () N"
                                       " FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = :numero"),
                        {{QStringLiteral("NUMERO"), Variant(1.0)}});
    const auto& cols = c->columns();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].type, erp::DbType::Number);
    EXPECT_EQ(cols[0].precision, 8);
    EXPECT_EQ(cols[0].scale, 0);
    EXPECT_EQ(cols[1].scale, 2);
    EXPECT_EQ(cols[2].type, erp::DbType::Date);
    EXPECT_EQ(cols[3].type, erp::DbType::Text);
    EXPECT_EQ(cols[3].size, 200);
    // COUNT(*) OVER () is computed and has no declared scale, which is reported as -1; a declared
    // scale of 0, as in the first column, is a different answer.
    EXPECT_EQ(cols[4].scale, -1);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(2).toDateTime(), TDateTime::fromParts(2025, 3, 1));
    EXPECT_EQ(c->value(3).toString(), QStringLiteral("b"));
    EXPECT_FALSE(c->next());
    // -1 means that there is no count of affected rows, for a query as for a block.
    EXPECT_EQ(c->rowsAffected(), -1);
}

TEST_F(OraDriverTest, DmlReportsRowsAffectedAndBlocksDoNot)
{
    auto s = open(adminPassword());
    // No WHERE clause, so the count is that of the fixture's three orders.
    EXPECT_EQ(s->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET ENVIADA = 1"), {})->rowsAffected(), 3);
    EXPECT_EQ(s->execute(QStringLiteral("BEGIN NULL; END;"), {})->rowsAffected(), -1);
    s->startTransaction();
    EXPECT_TRUE(s->inTransaction());
    s->execute(QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA"), {});
    s->rollback();
    // The three items are back after the rollback, as seen from the other session.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA")), QStringLiteral("3"));
}

TEST_F(OraDriverTest, ErrorsArriveAsDatabaseErrorsWithTheirCode)
{
    try {
        open(QStringLiteral("errada"));
        // Reached only if the logon succeeds; FAIL returns from the test and is not caught below.
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-01017"));
        // The password that was tried must not show up in the message.
        EXPECT_FALSE(e.message().contains(QStringLiteral("errada")));
    }
    auto s = open(adminPassword());
    try {
        s->execute(QStringLiteral("SELECT * FROM TAURA_MAT.NAO_EXISTE"), {});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-00942"));
        EXPECT_TRUE(e.databaseText().startsWith(QStringLiteral("ORA-00942: table or view does not exist")));
    }
}

}  // namespace
}  // namespace erp::erpdb::testing
