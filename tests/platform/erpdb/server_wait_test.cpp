// Waits for the server end: a statement that runs too long, a commit that waits for a
// synchronous standby that does not exist, a backend that is paused, a logon the server has no
// session for. On a cluster of this test's own, so that its settings reach no other test.

#include "platform/data/database_wait.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/erpdb/server/server_wait.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <thread>
#include <gtest/gtest.h>

namespace erp::erpdb::server {
namespace {

// A cluster started in a temporary folder for the test, stopped when it goes.
class OwnCluster {
public:
    OwnCluster()
    {
        QProcess start;
        start.start(QStringLiteral(LOCAL_SERVER_SCRIPT), {QStringLiteral("start"), dir_.path()});
        start.waitForFinished(120000);
        url_ = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
        error_ = QString::fromUtf8(start.readAllStandardError());
    }
    ~OwnCluster()
    {
        QProcess stop;
        stop.start(QStringLiteral(LOCAL_SERVER_SCRIPT), {QStringLiteral("stop"), dir_.path()});
        stop.waitForFinished(60000);
    }
    const QString& url() const { return url_; }
    const QString& error() const { return error_; }

private:
    QTemporaryDir dir_;
    QString url_;
    QString error_;
};

// Records the warnings and answers the waits as the test says.
class RecordedWaits final : public DatabaseWaitService {
public:
    bool userCancels = false;
    int started = 0;
    QStringList warnings;

    std::unique_ptr<DatabaseWait> start() override
    {
        ++started;
        return std::make_unique<Answer>(userCancels);
    }
    void warn(const QString& text) override { warnings << text; }

private:
    struct Answer final : DatabaseWait {
        explicit Answer(bool cancels) : cancels(cancels) {}
        bool waiting(qint64) override { return !cancels; }
        bool cancels;
    };
};

class ServerWaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cluster_ = new OwnCluster; }
    static void TearDownTestSuite()
    {
        delete cluster_;
        cluster_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(cluster_->url().isEmpty()) << cluster_->error().toStdString(); }

    static PgConnection owner() { return connect(cluster_->url()); }
    static qint64 count(PGconn* c, const QByteArray& sql)
    {
        PgResult r = exec(c, sql);
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
    }

    static OwnCluster* cluster_;
    RecordedWaits waits;
    ScopedDatabaseWaitService scope{waits};
};

OwnCluster* ServerWaitTest::cluster_ = nullptr;

// The server's own statement_timeout does not cover a commit waiting for its standby: it used
// to wait in COMMIT for as long as the standby was missing.
struct CommitCase {
    const char* name;
    bool userCancels;
};

class CommitWithoutStandby : public ServerWaitTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitWithoutStandby, EndsHeldOnThisServerWithAWarning)
{
    PgConnection admin = owner();
    exec(admin.get(), "CREATE TABLE IF NOT EXISTS held (name text)");
    exec(admin.get(), "ALTER SYSTEM SET synchronous_standby_names TO 'absent_standby'");
    exec(admin.get(), "SELECT pg_reload_conf()");
    // The server rereads its settings on its own time: a session opened before it has done so
    // would commit without waiting for the standby.
    for (int tries = 0; tries < 1000; ++tries) {
        PgConnection probe = owner();
        PgResult r = exec(probe.get(), "SHOW synchronous_standby_names");
        if (QByteArray(PQgetvalue(r.get(), 0, 0)) == "absent_standby")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PgConnection c = owner();
    setStatementTimeout(c.get(), 300);
    exec(c.get(), "SET synchronous_commit TO on");
    exec(c.get(), "BEGIN");
    exec(c.get(), QByteArray("INSERT INTO held VALUES ('") + GetParam().name + "')");
    waits.userCancels = GetParam().userCancels;
    exec(c.get(), "COMMIT");
    waits.userCancels = false;
    exec(admin.get(), "ALTER SYSTEM RESET synchronous_standby_names");
    exec(admin.get(), "SELECT pg_reload_conf()");

    EXPECT_EQ(waits.warnings.size(), 1);
    EXPECT_TRUE(waits.warnings.value(0).contains(QStringLiteral("servidor de espera"))) << waits.warnings.value(0).toStdString();
    EXPECT_EQ(count(admin.get(), QByteArray("SELECT count(*) FROM held WHERE name = '") + GetParam().name + "'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommitWithoutStandby,
                         ::testing::Values(CommitCase{"timeout", false}, CommitCase{"cancel", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    const char* sql;
    bool paused;       // the backend is stopped (SIGSTOP) while the statement runs
    bool userCancels;
    const char* code;  // what the statement fails with
};

class StatementFault : public ServerWaitTest, public ::testing::WithParamInterface<FaultCase> {};

// A statement never keeps its caller longer than the timeout: a long one is cancelled, one the
// user stops waiting for is cancelled as his, and a paused backend, which takes no cancel, costs
// the connection instead of the window.
TEST_P(StatementFault, FailsWithItsCode)
{
    const FaultCase& fault = GetParam();
    waits.userCancels = fault.userCancels;
    PgConnection c = owner();
    setStatementTimeout(c.get(), 300);
    const int pid = PQbackendPID(c.get());
    if (fault.paused) ::kill(pid, SIGSTOP);
    QString code;
    try {
        exec(c.get(), fault.sql);
    } catch (const EngineError& e) {
        code = e.code();
    }
    if (fault.paused) ::kill(pid, SIGCONT);
    EXPECT_EQ(code, QString::fromLatin1(fault.code));
    EXPECT_GE(waits.started, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementFault,
                         ::testing::Values(FaultCase{"long_statement", "SELECT pg_sleep(60)", false, false, "ORA-03156"},
                                           FaultCase{"user_cancels", "SELECT pg_sleep(60)", false, true, "ORA-01013"},
                                           FaultCase{"paused_backend", "SELECT 1", true, false, "ORA-03113"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A logon the server has no session for is told as such, not as a server that is not there.
TEST_F(ServerWaitTest, LogonWithoutAFreeSessionIsNoFreeConnection)
{
    PgConnection admin = owner();
    exec(admin.get(), "DROP ROLE IF EXISTS limited");
    exec(admin.get(), "CREATE ROLE limited LOGIN PASSWORD 'limited' CONNECTION LIMIT 0");
    QString code;
    try {
        connect(cluster_->url(), QStringLiteral("limited"), QStringLiteral("limited"));
    } catch (const EngineError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, QStringLiteral("ORA-00018"));
}

}  // namespace
}  // namespace erp::erpdb::server
