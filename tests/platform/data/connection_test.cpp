/*
 * Tests the connection beneath the queries. Statements reach it through a Query or executeDirect,
 * and it reports their text and parameters to a monitor that the tests listen to; secrets must
 * come out there and in error messages as six asterisks. Other tests cover the scope-bound
 * Transaction, the commit of single statements outside one, the connect events, and what closing
 * or a failed opening leaves behind. ParamList, which holds the connection parameters as name and
 * value lines, is tested on its own.
 */
#include "data_fixture.h"

#include "platform/data/param_list.h"
#include "platform/data/transaction.h"

namespace erp::test {
namespace {

class ConnectionTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec("CREATE TABLE T (ID NUMBER(8), NOME VARCHAR2(40))");
    }

    // Everything the monitor saw, statements and parameter values, as one text.
    static QString seen(const StatementRecorder& recorder)
    {
        QStringList all;
        for (const MonitoredStatement& s : recorder.statements()) {
            all << s.sql;
            for (const BindValue& b : s.params)
                all << b.name + u'=' + b.value.toString();
        }
        return all.join(u'\n');
    }
};

TEST(ParamListTest, NamesIgnoreCaseAndTheFirstEntryWins)
{
    // The duplicate differs only in case, so 12 stays and 99 is ignored. "Extra" has no equals
    // sign; it counts as present with an empty value and is written back as "Extra=".
    ParamList list = ParamList::fromLines({"DriverID=Ora", "DEFAULT COMPANY=12", "default company=99", "Extra"});
    EXPECT_EQ(list.value("driverid"), QStringLiteral("Ora"));
    EXPECT_EQ(list.value("Default Company"), QStringLiteral("12"));
    EXPECT_TRUE(list.contains("EXTRA"));
    EXPECT_EQ(list.value("Missing", "0"), QStringLiteral("0"));
    list.set("DEFAULT COMPANY", "5");
    EXPECT_EQ(list.value("DEFAULT COMPANY"), QStringLiteral("5"));
    list.remove("default company");
    // Also shows that the ignored duplicate does not come to light once the first entry is
    // removed.
    EXPECT_FALSE(list.contains("DEFAULT COMPANY"));
    EXPECT_EQ(list.toLines(), (QStringList{"DriverID=Ora", "Extra="}));
}

TEST_F(ConnectionTest, StatementAndParametersReachTheMonitorAsSent)
{
    StatementRecorder recorder(connection.monitor());
    auto q = query("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
    q->paramByName("ID").setAsInteger(1);
    // The quote and the percent sign would show up any quoting or format substitution on the way:
    // the SQL must keep its placeholders and the value must arrive unchanged.
    q->paramByName("NOME").setAsString("50% O'Neil");
    q->execute();
    ASSERT_EQ(recorder.statements().size(), 1u);
    EXPECT_EQ(recorder.statements()[0].sql, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)"));
    EXPECT_EQ(recorder.statements()[0].params[1].value.toString(), QStringLiteral("50% O'Neil"));
}

// Each case declares its secret in its own way; the lambdas in the table capture nothing and so
// convert to a plain function pointer.
struct SecretCase {
    const char* name;
    // Runs something on the connection that involves the secret "Segr3do!" and may fail.
    void (*run)(ConnectionTest& fixture, Connection& connection);
};

class SecretTest : public ConnectionTest, public ::testing::WithParamInterface<SecretCase> {
public:
    // Gives the lambdas in the table, which are not members, a public way to build a query. They
    // receive a ConnectionTest and cast it down, which is valid because the test below passes
    // itself, a SecretTest.
    std::unique_ptr<Query> makeQuery(const QString& sql) { return query(sql); }
};

TEST_P(SecretTest, NeverReachesTheMonitorOrAnErrorMessage)
{
    StatementRecorder recorder(connection.monitor());
    // Stays empty when the case does not fail, and the last check then has nothing to find.
    QString message;
    try {
        GetParam().run(*this, connection);
    } catch (const Error& e) {
        message = e.message();
    }
    const QString monitored = seen(recorder);
    // Without this check and the one for asterisks, a monitor that saw nothing would pass. The
    // asterisks show that the statement was reported with the secret masked, not left out.
    EXPECT_FALSE(recorder.statements().empty());
    EXPECT_FALSE(monitored.contains(QStringLiteral("Segr3do!"))) << monitored.toStdString();
    EXPECT_TRUE(monitored.contains(QStringLiteral("******"))) << monitored.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Segr3do!"))) << message.toStdString();
}

const SecretCase kSecretCases[] = {
    {"RolePasswordInTheStatementText",
     [](ConnectionTest&, Connection& c) {
         c.addSecret(QStringLiteral("Segr3do!"));
         c.executeDirect(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY Segr3do!"));
     }},
    {"SecretTextOfAQuery",
     [](ConnectionTest& f, Connection&) {
         auto q = static_cast<SecretTest&>(f).makeQuery(QStringLiteral("SELECT Segr3do! FROM T"));
         q->addSecretText(QStringLiteral("Segr3do!"));
         q->open();
     }},
    {"SecretParameter",
     [](ConnectionTest& f, Connection&) {
         auto q = static_cast<SecretTest&>(f).makeQuery(QStringLiteral("INSERT INTO T (NOME) VALUES (:SENHA)"));
         // Marks just this parameter: neither the connection nor the query is told the text
         // itself.
         q->paramByName("SENHA").setSecret(true);
         q->paramByName("SENHA").setAsString(QStringLiteral("Segr3do!"));
         q->execute();
     }},
    {"ConnectionPasswordAsAValue",
     [](ConnectionTest& f, Connection& c) {
         // Nothing is declared secret here. The password is recognised from the connection's own
         // parameters, even when it is set after opening and turns up as an ordinary value.
         c.setParam(QStringLiteral("Password"), QStringLiteral("Segr3do!"));
         auto q = static_cast<SecretTest&>(f).makeQuery(QStringLiteral("SELECT ID FROM T WHERE NOME = :P"));
         q->paramByName("P").setAsString(QStringLiteral("Segr3do!"));
         q->open();
     }},
    {"ConnectionPasswordInAFailingStatement",
     [](ConnectionTest&, Connection& c) {
         c.setParam(QStringLiteral("Password"), QStringLiteral("Segr3do!"));
         c.executeDirect(QStringLiteral("ALTER USER X IDENTIFIED BY Segr3do!"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Secrets, SecretTest, ::testing::ValuesIn(kSecretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, DatabaseErrorKeepsItsCodeAndTextWithoutTheSecret)
{
    // The statement fails on a table that was not created, and its text holds the secret. Masking
    // must not cost the error its code or the database's own text.
    connection.addSecret(QStringLiteral("Segr3do!"));
    try {
        connection.executeDirect(QStringLiteral("SELECT Segr3do! FROM NOWHERE"));
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.code().isEmpty());
        EXPECT_FALSE(e.databaseText().isEmpty());
        EXPECT_TRUE(e.message().contains(QStringLiteral("******"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Segr3do!"))) << e.what();
    }
}

TEST_F(ConnectionTest, UnitOfWorkRollsBackUnlessCommitted)
{
    {
        // exec runs on the same connection and so falls inside this transaction. Leaving the block
        // without commit() rolls the row back, and the count below is 0.
        Transaction work(connection);
        EXPECT_TRUE(connection.inTransaction());
        exec("INSERT INTO T VALUES (1, 'a')");
    }
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(column("SELECT COUNT(*) FROM T"), QStringList{"0"});
    {
        Transaction work(connection);
        exec("INSERT INTO T VALUES (2, 'b')");
        work.commit();
    }
    EXPECT_EQ(column("SELECT ID FROM T"), QStringList{"2"});
}

TEST_F(ConnectionTest, OutsideATransactionEachStatementCommits)
{
    exec("INSERT INTO T VALUES (3, 'c')");
    // A second connection can see the row only if it was really committed; reading through the
    // first one would prove nothing.
    Connection other;
    other.setParams(connection.params());
    other.open();
    auto cursor = other.execute(QStringLiteral("SELECT COUNT(*) FROM T"), {});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 1);
}

TEST_F(ConnectionTest, StartingASecondTransactionRaises)
{
    connection.startTransaction();
    EXPECT_THROW(connection.startTransaction(), Error);
    // The refused start leaves the first transaction open, so it still has to be ended here.
    connection.rollback();
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(ConnectionTest, ConnectEventsRunAroundTheOpenAndAFailedSetUpClosesAgain)
{
    Connection c;
    c.setParams(connection.params());
    QStringList log;
    // Each handler logs whether the connection is open at that moment, which proves both the order
    // of the events and the side of the opening they run on.
    c.beforeConnect = [&](Connection& x) { log << (x.connected() ? "before:open" : "before:closed"); };
    c.afterConnect = [&](Connection& x) { log << (x.connected() ? "after:open" : "after:closed"); };
    c.open();
    EXPECT_EQ(log, (QStringList{"before:closed", "after:open"}));
    c.close();
    // An exception from the set-up handler must reach the caller and leave the connection closed,
    // or later code would work on one that is only half prepared.
    c.afterConnect = [](Connection&) { throw Error(QStringLiteral("set-up failed")); };
    EXPECT_THROW(c.open(), Error);
    EXPECT_FALSE(c.connected());
}

TEST_F(ConnectionTest, ClosingTheConnectionClosesItsQueries)
{
    auto q = query("SELECT ID FROM T");
    q->open();
    // The query is closed through its connection, without a call on q itself.
    connection.close();
    EXPECT_FALSE(q->active());
}

TEST_F(ConnectionTest, UnknownDriverRaises)
{
    Connection c;
    // An unknown driver name is accepted as a parameter and is refused only when the connection
    // opens.
    c.setParam(QStringLiteral("DriverID"), QStringLiteral("NoSuchDriver"));
    EXPECT_THROW(c.open(), Error);
}

}  // namespace
}  // namespace erp::test
