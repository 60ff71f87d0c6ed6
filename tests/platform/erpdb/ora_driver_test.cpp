// The data layer's "Ora" driver over the embedded ERP database.

#include "engine_fixture.h"
#include "platform/erpdb/ora_driver.h"

namespace erp::erpdb::testing {
namespace {

// Reaches the engine through the driver found under "ora" instead of a Session: a parameter list
// opens a DriverSession, execute returns a cursor and failures arrive as DatabaseError. The same
// database lies under the fixture's own administrator session, so a test can write through the
// driver and check the result from the other side. The parametrised test adds a second driver
// session that runs into a lock held by the first.
class OraDriverTest : public EngineFixture {
protected:
    // Registers the driver before looking it up, on each call, so registering must bear
    // repetition. A wrong password makes this throw, which the error test relies on.
    std::unique_ptr<DriverSession> open(const QString& password)
    {
        registerOraDriver();
        return findDriver(QStringLiteral("ora"))->open(ParamList{{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                                                                 {QStringLiteral("Database"), path()},
                                                                 {QStringLiteral("User_Name"), QStringLiteral("ADMIN")},
                                                                 {QStringLiteral("Password"), password}});
    }
};

TEST_F(OraDriverTest, QueriesReportColumnsForTheTypeMapping)
{
    auto s = open(adminPassword());
    // The bind is named NUMERO and the placeholder :numero: they match without regard to case, and
    // the bind carries no colon.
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
    // A computed column has no declared scale and reports -1, apart from the 0 of a whole-number
    // column such as the first.
    EXPECT_EQ(cols[4].scale, -1);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(2).toDateTime(), TDateTime::fromParts(2025, 3, 1));
    EXPECT_EQ(c->value(3).toString(), QStringLiteral("b"));
    EXPECT_FALSE(c->next());
    // A query reports -1 and not 0, which would read as a write that touched no row.
    EXPECT_EQ(c->rowsAffected(), -1);
}

TEST_F(OraDriverTest, DmlReportsRowsAffectedAndBlocksDoNot)
{
    auto s = open(adminPassword());
    EXPECT_EQ(s->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET ENVIADA = 1"), {})->rowsAffected(), 3);
    EXPECT_EQ(s->execute(QStringLiteral("BEGIN NULL; END;"), {})->rowsAffected(), -1);
    s->startTransaction();
    EXPECT_TRUE(s->inTransaction());
    s->execute(QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA"), {});
    s->rollback();
    // Read through the fixture's session: had the delete been committed, the count would be 0.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA")), QStringLiteral("3"));
}

TEST_F(OraDriverTest, ErrorsArriveAsDatabaseErrorsWithTheirCode)
{
    try {
        open(QStringLiteral("errada"));
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-01017"));
        // The message may reach a user's screen or a log, so it must not repeat the password that
        // was tried.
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

namespace erp::erpdb::testing {
namespace {

// What a buyer reads when a write meets another workstation's lock: it used to be the raw text
// for a statement timeout, and "nada foi gravado" only for a lock. Each case names the code the
// failure carries and the words that say what became of the write.
struct WriteFault {
    const char* name;
    int statementTimeoutMs;  // the connection's setting
    int lockWaitMs;          // the engine's wait for a lock
    const char* code;
    // The start of the message, in UTF-8; text after it is not compared.
    const char* says;
};

// OraDriverTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OraDriverWriteFault : public OraDriverTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(OraDriverWriteFault, TellsTheBuyerNothingWasSaved)
{
    const WriteFault& fault = GetParam();
    // Replaces the fixture's lock wait of 2000 ms with the case's for the length of this test.
    ScopedEngineSettings waits(EngineSettings{1000, fault.lockWaitMs});
    registerOraDriver();
    auto holder = open(adminPassword());
    // Opened by hand because open() has no way to pass StatementTimeoutMs.
    auto writer = findDriver(QStringLiteral("ora"))->open(
        ParamList{{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                  {QStringLiteral("Database"), path()},
                  {QStringLiteral("User_Name"), QStringLiteral("ADMIN")},
                  {QStringLiteral("Password"), adminPassword()},
                  {QStringLiteral("StatementTimeoutMs"), QString::number(fault.statementTimeoutMs)}});
    // The transaction keeps the lock after the update ends; without it the writer would find
    // nothing to wait for.
    holder->startTransaction();
    holder->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'da outra estação' WHERE NUMERO_ORDEM_COMPRA = 1"), {});
    // Kept outside the try so that the checks come after the holder's rollback. If the write
    // succeeds, the code stays empty and the first check fails.
    QString code, message;
    try {
        writer->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'desta estação' WHERE NUMERO_ORDEM_COMPRA = 1"), {});
    } catch (const DatabaseError& e) {
        code = e.code();
        message = e.message();
    }
    holder->rollback();
    EXPECT_EQ(code, QString::fromLatin1(fault.code));
    EXPECT_TRUE(message.startsWith(QString::fromUtf8(fault.says))) << message.toStdString();
    // The original text is back: the holder's change was rolled back and the writer's never
    // stored. The inner quotes come from render.
    EXPECT_EQ(run(QStringLiteral("SELECT OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1")), QStringLiteral("'b'"));
}

// The shorter limit decides the error: with 100 ms of lock wait against a 60000 ms timeout the
// lock gives up first, ORA-00054; with a 200 ms timeout against 60000 ms of lock wait the
// statement is cut off first, ORA-03156. The wide gap keeps a slow machine from swapping them.
INSTANTIATE_TEST_SUITE_P(
    Faults, OraDriverWriteFault,
    ::testing::Values(WriteFault{"LockNotReleased", 60000, 100, "ORA-00054",
                                 "O banco de dados está ocupado com a gravação de outra estação e não liberou a tempo; nada foi gravado."},
                      WriteFault{"StatementTimedOut", 200, 60000, "ORA-03156",
                                 "O banco de dados não respondeu dentro do tempo limite; nada foi gravado."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::testing
