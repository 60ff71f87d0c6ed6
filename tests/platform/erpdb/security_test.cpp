// Logon, roles and grants: who may see and change what, and that no password leaks.

#include "engine_fixture.h"

#include "platform/erpdb/schema/fixture/test_engine.h"
#include "platform/erpdb/server/pg_handle.h"

#include <QDateTime>
#include <QFileInfo>

namespace erp::erpdb::testing {
namespace {

class SecurityTest : public EngineFixture {
protected:
    // Gives the code of the engine error that a call ends in, so that a refusal can be compared
    // like a value. A call that succeeds yields "no error", which then shows up in the failed
    // comparison; exceptions of other types pass through.
    static QString codeOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EngineError& e) {
            return e.code();
        }
        return QStringLiteral("no error");
    }
};

TEST_F(SecurityTest, WrongPasswordIsDeniedWithoutSayingWhy)
{
    buyer();
    // One pair is a real user with a wrong password, the other a name that belongs to nobody. Both
    // must give the same full message, or a caller could find out which users exist.
    for (const auto& [user, password] :
         {std::pair{buyerName(), QStringLiteral("errada")}, std::pair{QStringLiteral("NINGUEM"), QStringLiteral("segredo")}}) {
        try {
            Session::logon(path(), user, password);
            // FAIL records the failure and returns from the test without throwing, so the catch
            // below does not swallow it.
            FAIL() << user.toStdString();
        } catch (const EngineError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        }
    }
}

TEST_F(SecurityTest, LogonFoldsTheUserName)
{
    auto s = buyer();
    EXPECT_EQ(s->user(), buyerName());
    // The name is asked for twice, from the session object and through SQL, since both must hold
    // the folded form; the added quotes are how render writes a text.
    EXPECT_EQ(render(s->query(QStringLiteral("select user \"USER\" from dual"))), QLatin1Char('\'') + buyerName() + QLatin1Char('\''));
}

TEST_F(SecurityTest, TablesNeedTheRole)
{
    auto s = buyer();
    // Without the role, the table and the sequence are reported as not existing rather than as
    // forbidden. The same statements work once SET ROLE has run.
    EXPECT_EQ(codeOf([&] { s->query(QStringLiteral("SELECT NOME FROM TAURA_MAT.FORNECEDOR")); }), QStringLiteral("ORA-00942"));
    EXPECT_EQ(codeOf([&] { s->query(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL FROM DUAL")); }),
              QStringLiteral("ORA-02289"));
    s->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY papel"));
    EXPECT_EQ(render(s->query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.FORNECEDOR"))), QStringLiteral("3"));
    EXPECT_EQ(render(s->query(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL FROM DUAL"))), QStringLiteral("100"));
    EXPECT_EQ(s->enabledRoles(), QStringList{QStringLiteral("TAURA_USER")});
}

TEST_F(SecurityTest, GrantsLimitWhatTheRoleMayDo)
{
    auto s = buyer();
    s->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY papel"));
    EXPECT_EQ(s->execute(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET NOME = 'Novo' WHERE CODIGO_FORNECEDOR = 3")), 1);
    // The role can read this table, so a missing right on it is named as such, ORA-01031.
    // ORDEM_COMPRA, which it cannot read, answers ORA-00942 as if it were not there.
    EXPECT_EQ(codeOf([&] { s->execute(QStringLiteral("DELETE FROM TAURA_MAT.FORNECEDOR")); }), QStringLiteral("ORA-01031"));
    EXPECT_EQ(codeOf([&] { s->query(QStringLiteral("SELECT * FROM TAURA_MAT.ORDEM_COMPRA")); }), QStringLiteral("ORA-00942"));
    // A view runs with its owner's rights: its tables need no grant of their own.
    EXPECT_EQ(render(s->query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.V_ORDEM"))), QStringLiteral("3"));
    EXPECT_EQ(codeOf([&] { s->execute(QStringLiteral("CREATE TABLE TAURA_MAT.X (A NUMBER)")); }), QStringLiteral("ORA-01031"));
}

TEST_F(SecurityTest, WrongRolePasswordNeverShowsThePassword)
{
    auto s = buyer();
    try {
        s->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY XYZZY123"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-01979"));
        // The search ignores case because the password was given unquoted, and a message could
        // repeat it folded.
        EXPECT_FALSE(e.message().contains(QStringLiteral("XYZZY123"), Qt::CaseInsensitive));
    }
    EXPECT_EQ(codeOf([&] { s->execute(QStringLiteral("SET ROLE NAO_EXISTE IDENTIFIED BY x")); }), QStringLiteral("ORA-01919"));
    try {
        // The quote is never closed, so this fails as malformed SQL, where an error message might
        // well quote the offending text. Only the absence of the password is checked here, not the
        // code.
        s->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY 'XYZZY123"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("XYZZY123"), Qt::CaseInsensitive));
    }
    // None of the three failed attempts may leave a role enabled.
    EXPECT_TRUE(s->enabledRoles().isEmpty());
}

TEST_F(SecurityTest, PasswordsAreStoredSaltedAndHashed)
{
    buyer();
    // After the change the old password must stop working and the new one must work, which shows
    // that the stored value read below is the one in use.
    db().setPassword(buyerName(), QStringLiteral("outra"));
    EXPECT_THROW(Session::logon(path(), buyerName(), QStringLiteral("segredo")), EngineError);
    EXPECT_NO_THROW(Session::logon(path(), buyerName(), QStringLiteral("outra")));
    QByteArray bytes;
    if (onServer()) {
        // What the server keeps of the user's and the role's passwords.
        server::PgConnection c = server::connect(path());
        // One row for the user's stored password and then those of the role passwords, joined into
        // one buffer so that the checks at the end serve both engines.
        server::PgResult r = server::exec(c.get(),
                                          "SELECT rolpassword FROM pg_authid WHERE rolname = $1"
                                          " UNION ALL SELECT hash FROM erpdb.role_password",
                                          {buyerName().toUtf8()});
        for (int k = 0; k < PQntuples(r.get()); ++k) bytes += QByteArray(PQgetvalue(r.get(), k, 0)) + '\n';
        EXPECT_TRUE(bytes.startsWith("SCRAM-SHA-256$"));
    } else {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    // An empty buffer would pass the two searches below without proving anything.
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains("outra"));
    EXPECT_FALSE(bytes.contains("papel"));
}

TEST_F(SecurityTest, ClockFollowsThePin)
{
    EXPECT_EQ(run(QStringLiteral("SELECT SYSDATE FROM DUAL")), QStringLiteral("10/03/2025 09:30:00"));
    db().unpinClock();
    const ResultSet r = admin().query(QStringLiteral("SELECT SYSDATE FROM DUAL"));
    const double now = TDateTime::fromDateTime(QDateTime::currentDateTime()).days;
    // Dates count in days, so 1.0 / 24 / 60 allows one minute between the engine's clock and this
    // process's local time.
    EXPECT_NEAR(r.rows[0][0].toDateTime().days, now, 1.0 / 24 / 60);
}

// The embedded database is as safe as its file: the file and the WAL and shared-memory files
// its open sessions keep beside it are readable and writable by their owner only.
TEST_F(SecurityTest, TheFileAndItsCompanionsAreTheOwnersOnly)
{
    if (onServer()) GTEST_SKIP() << "the server keeps its own files";
    // The session stays open through the checks, since SQLite removes the -wal and -shm files when
    // the last connection closes.
    auto s = buyer();
    s->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY papel"));
    s->execute(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET NOME = 'Novo' WHERE CODIGO_FORNECEDOR = 3"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QFileInfo file(path() + QLatin1String(suffix));
        ASSERT_TRUE(file.exists()) << suffix;
        // Owner read and write are masked out, under both names Qt has for them, and nothing may
        // remain. Mode 0600 passes; 0644 fails, leaving read for group and others.
        EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << suffix;
    }
}

}  // namespace
}  // namespace erp::erpdb::testing
