// The erpdb command-line tool, run as a process: create, exec and query, and their failures.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class ErpdbToolTest : public ::testing::Test {
protected:
    Outcome erpdb(const QStringList& args, const QString& password = QStringLiteral("s3nha-adm"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ERPDB_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ERPDB_TOOL), args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return Outcome{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString path() const { return dir_.filePath(QStringLiteral("erp.db")); }

    QTemporaryDir dir_;
};

TEST_F(ErpdbToolTest, CreateExecAndQuery)
{
    ASSERT_EQ(erpdb({QStringLiteral("create"), path(), QStringLiteral("--admin"), QStringLiteral("dono")}).exitCode, 0);
    const QString user = QStringLiteral("DONO");
    EXPECT_EQ(erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                     QStringLiteral("CREATE TABLE T.A (X NUMBER(8,2), Y VARCHAR2(10), D DATE)")}).exitCode, 0);
    const Outcome insert = erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                                  QStringLiteral("INSERT INTO T.A SELECT 1, 'um', DATE '2025-01-02' FROM DUAL"
                                                 " UNION ALL SELECT 2.5, NULL, NULL FROM DUAL")});
    EXPECT_EQ(insert.exitCode, 0);
    EXPECT_EQ(insert.out, QStringLiteral("2\n"));
    const Outcome block = erpdb({QStringLiteral("exec"), path(), QStringLiteral("--user"), user,
                                 QStringLiteral("BEGIN UPDATE T.A SET Y = 'dois' WHERE X = 2.5; END;")});
    EXPECT_EQ(block.exitCode, 0);
    EXPECT_EQ(block.out, QString());
    const Outcome q = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), user,
                             QStringLiteral("SELECT X, Y, D, X * 1000000 BIG FROM T.A ORDER BY X")});
    EXPECT_EQ(q.exitCode, 0) << q.err.toStdString();
    EXPECT_EQ(q.out, QStringLiteral("X\tY\tD\tBIG\n1\tum\t02/01/2025 00:00:00\t1000000\n2.5\tdois\t\t2500000\n"));
}

TEST_F(ErpdbToolTest, ErrorsGoToStandardErrorWithExitCodeOne)
{
    ASSERT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 0);
    const Outcome missing = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                                   QStringLiteral("SELECT * FROM T.NADA")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("ORA-00942"))) << missing.err.toStdString();
    EXPECT_EQ(missing.out, QString());
    const Outcome denied = erpdb({QStringLiteral("query"), path(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                                  QStringLiteral("SELECT 1 FROM DUAL")},
                                 QStringLiteral("errada"));
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_EQ(denied.err, QStringLiteral("ORA-01017: invalid username/password; logon denied\n"));
    EXPECT_EQ(erpdb({QStringLiteral("create"), path()}).exitCode, 1);  // never overwrites a database
}

}  // namespace
