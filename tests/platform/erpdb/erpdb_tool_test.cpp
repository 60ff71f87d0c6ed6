// The erpdb command-line tool, run as a process: create, exec and query, and their failures.

#include "column_limit_cases.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs the erpdb executable as a separate process and judges it from outside, by exit code,
// standard output and standard error. The calls go through runTool, which hands the password over
// in the environment. ErpdbToolTest gives each test its own temporary directory, so a test first
// creates its database and then works on it in further processes, with the file as the only link
// between them. ErpdbToolLimits instead creates one database for the whole suite and runs one
// refused statement per case against it.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The default password is used both to create a database and to log on to it later, so a test
// names a password only when the logon is meant to fail.
Outcome runTool(const QStringList& args, const QString& password = QStringLiteral("s3nha-adm"))
{
    QProcess p;
    // The environment set on a QProcess replaces the inherited one entirely; starting from a copy
    // keeps what the child needs to load and run, and the insert overrides an ERPDB_PASSWORD
    // already set outside.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERPDB_PASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ERPDB_TOOL), args);
    // The child sees end of input at once, so a read from standard input ends instead of waiting
    // for the timeout.
    p.closeWriteChannel();
    // Two minutes at most; false also when the process could not start. An ASSERT is not possible
    // in a function that returns a value, so the failure is recorded and the caller still gets an
    // Outcome.
    EXPECT_TRUE(p.waitForFinished(120000));
    return Outcome{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class ErpdbToolTest : public ::testing::Test {
protected:
    Outcome erpdb(const QStringList& args, const QString& password = QStringLiteral("s3nha-adm"))
    {
        return runTool(args, password);
    }
    QString path() const { return dir_.filePath(QStringLiteral("erp.db")); }

    QTemporaryDir dir_;
};

TEST_F(ErpdbToolTest, CreateExecAndQuery)
{
    ASSERT_EQ(erpdb({QStringLiteral("create"), path(), QStringLiteral("--admin"), QStringLiteral("dono")}).exitCode, 0);
    // The name given to create in lower case logs on in upper case; the tests that leave out
    // --admin log on as ADMIN.
    const QString user = QStringLiteral("DONO");
    EXPECT_EQ(erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                     QStringLiteral("CREATE TABLE T.A (X NUMBER(8,2), Y VARCHAR2(10), D DATE)")}).exitCode, 0);
    const Outcome insert = erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                                  QStringLiteral("INSERT INTO T.A SELECT 1, 'um', DATE '2025-01-02' FROM DUAL"
                                                 " UNION ALL SELECT 2.5, NULL, NULL FROM DUAL")});
    EXPECT_EQ(insert.exitCode, 0);
    // For DML, exec prints the number of rows: the UNION ALL supplies two. The block below prints
    // nothing, though it updates a row.
    EXPECT_EQ(insert.out, QStringLiteral("2\n"));
    const Outcome block = erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                                 QStringLiteral("BEGIN UPDATE T.A SET Y = 'dois' WHERE X = 2.5; END;")});
    EXPECT_EQ(block.exitCode, 0);
    EXPECT_EQ(block.out, QString());
    const Outcome q = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), user,
                             QStringLiteral("SELECT X, Y, D, X * 1000000 BIG FROM T.A ORDER BY X")});
    EXPECT_EQ(q.exitCode, 0) << q.err.toStdString();
    // Fields are parted by tabs and NULL is an empty field, hence the two tabs after "dois", which
    // also shows that the block's update outlived its process. 2.5 * 1000000 comes out as 2500000,
    // without an exponent.
    EXPECT_EQ(q.out, QStringLiteral("X\tY\tD\tBIG\n1\tum\t02/01/2025 00:00:00\t1000000\n2.5\tdois\t\t2500000\n"));
}

TEST_F(ErpdbToolTest, ErrorsGoToStandardErrorWithExitCodeOne)
{
    ASSERT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 0);
    const Outcome missing = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                                   QStringLiteral("SELECT * FROM T.NADA")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("ORA-00942"))) << missing.err.toStdString();
    // A failed query leaves standard output empty, so whoever reads it cannot take an error for
    // data.
    EXPECT_EQ(missing.out, QString());
    const Outcome denied = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                                  QStringLiteral("SELECT 1 FROM DUAL")},
                                 QStringLiteral("errada"));
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_EQ(denied.err, QStringLiteral("ORA-01017: invalid username/password; logon denied\n"));
    EXPECT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 1);  // never overwrites a database
}

// Whoever can open the file owns the database: a new one is its owner's alone, or his and the
// group the administrator names.
TEST_F(ErpdbToolTest, ANewFileIsItsOwnersOrItsGroupsOnly)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    constexpr QFileDevice::Permissions group = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    ASSERT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 0);
    // The mask drops the owner's bits, which the test leaves open; the empty set means no access
    // for group and others.
    EXPECT_EQ(QFileInfo(path()).permissions() & (others | group), QFileDevice::Permissions());

    const QString shared = dir_.filePath(QStringLiteral("compras.db"));
    // The group of the file just created exists on whatever machine runs the test, and the user
    // running it can assign it.
    const QString myGroup = QFileInfo(path()).group();
    ASSERT_EQ(erpdb({QStringLiteral("create"), shared, QStringLiteral("--group"), myGroup}).exitCode, 0);
    EXPECT_EQ(QFileInfo(shared).permissions() & (others | group), QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    EXPECT_EQ(QFileInfo(shared).group(), myGroup);

    const QString nobody = dir_.filePath(QStringLiteral("ninguem.db"));
    const Outcome unknown = erpdb({QStringLiteral("create"), nobody, QStringLiteral("--group"), QStringLiteral("nao-ha-tal-grupo")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("nao-ha-tal-grupo"))) << unknown.err.toStdString();
    // The refusal must leave no file behind: create rejects an existing path, so a leftover would
    // block the second try.
    EXPECT_FALSE(QFileInfo::exists(nobody));
}

// The clock that stamps the history and the due dates moves for an administrator's logon only.
TEST_F(ErpdbToolTest, PinningTheClockNeedsAnAdministratorsLogon)
{
    ASSERT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 0);
    const QStringList pin{QStringLiteral("pin-clock"), path(), QStringLiteral("2030-01-01 08:00:00")};
    // The same arguments run twice and differ only in the password, so the logon alone decides
    // whether the clock moves.
    const Outcome denied = erpdb(pin, QStringLiteral("errada"));
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_EQ(denied.err, QStringLiteral("ORA-01017: invalid username/password; logon denied\n"));
    const QStringList sysdate{QStringLiteral("query"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                              QStringLiteral("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL")};
    EXPECT_NE(erpdb(sysdate).out, QStringLiteral("TO_CHAR(SYSDATE,'YYYY')\n2030\n"));
    const Outcome pinned = erpdb(pin);
    EXPECT_EQ(pinned.exitCode, 0) << pinned.err.toStdString();
    // The query runs in a process of its own, so the pinned time must be kept with the database
    // and not in the process that set it.
    EXPECT_TRUE(erpdb(sysdate).out.endsWith(QStringLiteral("\n2030\n"))) << erpdb(sysdate).out.toStdString();
}

// The refusals of values too large for their column, as a user meets them on the command line:
// the table's refusing cases (its other cases, and the data left untouched, are checked in
// process by column_limits_test.cpp, where a case costs no logon). One database serves all.
class ErpdbToolLimits : public ::testing::TestWithParam<erp::erpdb::testing::LimitCase> {
protected:
    // Runs once, before the first case. The table and its row must exist by then, since the cases
    // run only their own statement.
    static void SetUpTestSuite()
    {
        using namespace erp::erpdb::testing;
        dir_ = new QTemporaryDir;
        ASSERT_EQ(runTool({QStringLiteral("create"), path()}).exitCode, 0);
        ASSERT_EQ(exec(QString::fromUtf8(kLimitTable)).exitCode, 0);
        ASSERT_EQ(exec(QString::fromUtf8(kLimitRow)).exitCode, 0);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static QString path() { return dir_->filePath(QStringLiteral("erp.db")); }
    static Outcome exec(const QString& statement)
    {
        return runTool({QStringLiteral("exec"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"), statement});
    }

    // Static because the suite's set-up and tear-down have no fixture object. The cases can share
    // the database because each expects a refusal.
    static QTemporaryDir* dir_;
};

QTemporaryDir* ErpdbToolLimits::dir_ = nullptr;

std::vector<erp::erpdb::testing::LimitCase> refusals()
{
    std::vector<erp::erpdb::testing::LimitCase> cases;
    // A case whose error text is empty expects success and is left out; the test for the first
    // character does this.
    for (const auto& c : erp::erpdb::testing::kLimitCases)
        if (*c.error) cases.push_back(c);
    return cases;
}

TEST_P(ErpdbToolLimits, RefusesAsOracle)
{
    const Outcome run = exec(QString::fromUtf8(GetParam().statement));
    EXPECT_EQ(run.exitCode, 1);
    // Compares the whole of standard error: the expected text and one line end, with nothing
    // before or after.
    EXPECT_EQ(run.err, QString::fromUtf8(GetParam().error) + QLatin1Char('\n'));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, ErpdbToolLimits, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
