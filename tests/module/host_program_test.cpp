// The demo host as a user runs it: a separate process, its exit code and its messages.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HostProgramTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Starts the host and blocks until it ends or 60000 ms have passed. The wait is an EXPECT
    // because gtest's ASSERT macros only work in functions returning void; after a timeout the
    // result is still built from what has arrived so far.
    Run run(const QStringList& args, const QString& password = QStringLiteral("secret"))
    {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The password travels in the environment because the host refuses it as an argument, see
        // PasswordOnTheCommandLine below.
        env.insert(QStringLiteral("ERP_PASSWORD"), password);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());  // private (0700): no Qt warning
        // Leaks are checked in-process by the library tests; a child's report would only
        // replace its exit code.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        host.setProcessEnvironment(env);
        // Relative names such as x.db resolve inside the temporary folder, not where the tests
        // were started.
        host.setWorkingDirectory(dir.path());
        host.start(QStringLiteral(ERP_HOST_PROGRAM), args);
        EXPECT_TRUE(host.waitForFinished(60000)) << "the host did not end";
        return {host.exitCode(), QString::fromLocal8Bit(host.readAllStandardOutput()),
                QString::fromLocal8Bit(host.readAllStandardError())};
    }

    QTemporaryDir dir;
};

TEST_F(HostProgramTest, HelpListsTheOptions)
{
    const Run r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    // ERP_PASSWORD is a variable rather than an option, but the help has to name it too.
    for (const char* option : {"--db", "--user", "--company", "--help", "ERP_PASSWORD", "--pdf", "--order", "--mark-sent"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option << " missing in: " << r.out.toStdString();
}

struct UsageCase {
    const char* name;
    std::vector<const char*> args;
    const char* complaint;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class HostUsageTest : public HostProgramTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(HostUsageTest, RefusesWithExitCodeTwo)
{
    QStringList args;
    for (const char* a : GetParam().args)
        args << QString::fromUtf8(a);
    const Run r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().complaint))) << r.err.toStdString();
}

// In CompanyNotDigits, 1a starts with a digit, so a number parser that stops at the first bad
// character would let it through. In OptionWithoutValue, --user and --company are missing as well,
// yet the missing value has to be the complaint.
const UsageCase kUsage[] = {
    {"NoDatabase", {"--user", "U", "--company", "1"}, "--db is required"},
    {"NoUser", {"--db", "x.db", "--company", "1"}, "--user is required"},
    {"NoCompany", {"--db", "x.db", "--user", "U"}, "--company is required"},
    {"CompanyNotDigits", {"--db", "x.db", "--user", "U", "--company", "1a"}, "--company needs"},
    {"PasswordOnTheCommandLine", {"--db", "x.db", "--user", "U", "--company", "1", "--password", "p"},
     "unknown option '--password'"},
    {"OptionWithoutValue", {"--db"}, "--db needs a value"},
    {"PdfWithoutOrder", {"--db", "x.db", "--user", "U", "--company", "1", "--pdf", "a.pdf"},
     "--pdf needs at least one --order"},
    {"OrderWithoutPdf", {"--db", "x.db", "--user", "U", "--company", "1", "--order", "2025/1"},
     "--order and --mark-sent go with --pdf"},
};

// The row's name ends the test's name, as in
// Usage/HostUsageTest.RefusesWithExitCodeTwo/NoDatabase, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Usage, HostUsageTest, ::testing::ValuesIn(kUsage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, FailedConnectIsOneLineAndExitCodeOne)
{
    // The folder nowhere does not exist, so the database file can neither be opened nor created
    // there.
    const QString missing = dir.filePath(QStringLiteral("nowhere/erp.db"));
    const Run r = run({QStringLiteral("--db"), missing, QStringLiteral("--user"), QStringLiteral("COMPRADOR"),
                       QStringLiteral("--company"), QStringLiteral("1")},
                      QStringLiteral("pw-not-to-show"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("erp-host: could not connect: "))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("pw-not-to-show")));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST_F(HostProgramTest, MissingLibraryIsOneLineAndExitCodeOne)
{
    // The command line is complete, so the refusal is exit code 1 and not the usage code 2; the
    // message has to be about the library although x.db does not exist either.
    const Run r = run({QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--user"), QStringLiteral("U"),
                       QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--library"),
                       dir.filePath(QStringLiteral("none.so"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot load the module"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
}

}  // namespace
