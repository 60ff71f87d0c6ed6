/*
 * Exercises the global library's sessions against a fresh test database: which set-up statements
 * an open sends, which company it selects, how bad passwords fail and what the second connection's
 * parameters become. Tests that look at set-up statements or failures call library.connect()
 * directly, because the fixture's own connect() clears the recorder afterwards. Environment
 * settings and the offline flag are put in place before the call that reads them. The expected
 * results are read from three sides: the recorded statements, the connection's parameters and the
 * state the database reports through EmpresaAtual() or the history table.
 */
#include "module/daily_log.h"
#include "module/helpers.h"
#include "module/local_clock.h"
#include "module_session_fixture.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/erpdb/schema/order_triggers.h"
#include "platform/erpdb/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace erp {
namespace {

using test::ModuleSessionTest;
using test::ScopedEnv;

void addCompanyTo(erpdb::testing::ErpFixture& fx, int codigo)
{
    // Fields other than codigo keep CompanyRow's defaults, so callers can rely on nothing but the
    // code.
    erpdb::testing::CompanyRow row;
    row.codigo = codigo;
    fx.company(row);
}

// Compared with the recorded text as a whole, so it must match character for character. The
// company travels as a bind parameter, which keeps this text the same for any company.
const QString kSetEmpresa = QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;");

// Regression: a fourth statement named the workstation through a routine the ERP's database
// does not have, so that the open failed there.
TEST_F(ModuleSessionTest, OpeningRunsRoleNationalSettingsAndCompanyInOrder)
{
    library.connect(block(QStringLiteral("1")));

    ASSERT_TRUE(library.DBXConnection.connected());
    // Comparing the whole list also fails on an additional or reordered statement. The role
    // password appears as asterisks because the monitor gets the masked text.
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ******"),
                                             QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"), kSetEmpresa}));
    const MonitoredStatement& company = recorder.statements().at(2);
    ASSERT_EQ(company.params.size(), 1u);
    // The company is bound as a Double but EmpresaAtual() gives a 32-bit integer, so the two
    // expectations need different Variant types: "1" in the block is bound as 1.0 and read back as
    // 1.
    EXPECT_EQ(company.params[0].value.type(), Variant::Type::Double);
    EXPECT_EQ(company.params[0].value, Variant(1.0));
    EXPECT_EQ(EmpresaAtual(), Variant(std::int32_t{1}));
}

class WorkstationHistoryTest : public ModuleSessionTest {
protected:
    // Changes the order's delivery date through the module's connection; the history's rows.
    QStringList alteraOrdem()
    {
        const erpdb::testing::OrderKey k = fx.order({});
        // Has to precede connect(), since the user's name is handed over at logon; changing USER
        // afterwards would come too late for this session.
        const ScopedEnv user("USER", "maria");
        connect();
        Query q(&library.DBXConnection);
        // Adding a day to the stored date gives a real change without the test knowing which date
        // the fixture chose. Year and number together select the order.
        q.setSql(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = PREVISAO_ENTREGA + 1"
                                " WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2")
                     .arg(k.ano)
                     .arg(k.numero));
        q.execute();
        QStringList linhas;
        // Read through fx.admin() instead of the module's connection. Each history row becomes one
        // text, user|workstation|field.
        for (const auto& row : fx.admin()
                                   .query(QStringLiteral("SELECT USUARIO_MODULO || '|' || ESTACAO || '|' || CAMPO"
                                                         " FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA"))
                                   .rows)
            linhas << row.at(0).toString();
        return linhas;
    }
};

// The connection names the operating system's user and the workstation at its logon, and the
// history's triggers read them there.
TEST_F(WorkstationHistoryTest, TheHistoryNamesTheUserAndTheWorkstationOfTheConnection)
{
    // Equality with a one-element list also demands that changing one column writes exactly one
    // history row.
    EXPECT_EQ(alteraOrdem(), QStringList{QStringLiteral("maria|%1|PREVISAO_ENTREGA").arg(QSysInfo::machineHostName())});
}

TEST_F(WorkstationHistoryTest, WithoutTheHistorysTriggersTheModuleWorksAsBefore)
{
    // The triggers must go before alteraOrdem(), which updates the order and reads the history in
    // a single call.
    erpdb::schema::removeOrderTriggers(fx.admin());
    EXPECT_TRUE(alteraOrdem().isEmpty());
    EXPECT_TRUE(library.DBXConnection.connected());
}

TEST_F(ModuleSessionTest, NoSecretReachesTheMonitor)
{
    // With the fixture's connect() the recorder would be empty here and both checks below would
    // pass without testing anything. monitorText() includes parameter values, so a password sent
    // as a bind would be found too.
    library.connect(block());
    const QString seen = monitorText();
    EXPECT_FALSE(seen.contains(fx.rolePassword()));
    EXPECT_FALSE(seen.contains(fx.password(QStringLiteral("COMPRADOR"))));
}

TEST_F(ModuleSessionTest, OfflineModeRunsNoSetUpStatement)
{
    // Set before connecting, because the open itself decides whether the set-up statements run.
    library.setEPDVOFFLine(true);
    library.connect(block());
    EXPECT_TRUE(library.DBXConnection.connected());
    EXPECT_TRUE(recorder.statements().empty()) << recorder.texts().join(u'\n').toStdString();
}

TEST_F(ModuleSessionTest, MainConnectionCarriesTheBlockAndTheOraDriver)
{
    library.connect(block(QStringLiteral("1")));
    EXPECT_EQ(library.DBXConnection.param(QStringLiteral("DriverID")), QStringLiteral("Ora"));
    EXPECT_EQ(library.DBXConnection.param(QStringLiteral("Database")), fx.path());
    EXPECT_EQ(library.DBXConnection.param(QStringLiteral("User_Name")), QStringLiteral("COMPRADOR"));
    EXPECT_EQ(library.DBXConnection.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    // Connecting the library opens the main connection and leaves the second one closed.
    EXPECT_FALSE(library.SQLconectionThreads.connected());
}

struct CompanyCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* defaultCompany;
    // A double to match the type of the bound value; the test casts it to an integer for
    // EmpresaAtual().
    double expected;
};

class DefaultCompanyTest : public ModuleSessionTest, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(DefaultCompanyTest, SetsTheCompanyOfTheParameter)
{
    // Company 2 must exist for the "Digits" case, which selects it.
    addCompanyTo(fx, 2);
    library.connect(block(QString::fromUtf8(GetParam().defaultCompany)));
    // Stops the test before the index 2 below could run past the end.
    ASSERT_EQ(recorder.statements().size(), 3u);
    EXPECT_EQ(recorder.statements()[2].params.at(0).value, Variant(GetParam().expected));
    EXPECT_EQ(EmpresaAtual(), Variant(static_cast<std::int32_t>(GetParam().expected)));
}

// Text that is no number selects company 0, and SET_EMPRESA is still called: "abc" is bound as
// 0.0, so three statements are recorded just as for "2".
const CompanyCase kCompanies[] = {
    {"Digits", "2", 2},
    {"Empty", "", 0},
    {"NotANumber", "abc", 0},
    {"Blank", " ", 0},
};

INSTANTIATE_TEST_SUITE_P(Companies, DefaultCompanyTest, ::testing::ValuesIn(kCompanies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleSessionTest, SetEmpresaChangesTheCompanyAndAReopenSetsItBack)
{
    addCompanyTo(fx, 2);
    // Clears the recorder, so that the list checked below holds SetEmpresa's statement alone.
    connect(QStringLiteral("1"));

    library.SetEmpresa(2);
    EXPECT_EQ(recorder.texts(), QStringList{kSetEmpresa});
    EXPECT_EQ(EmpresaAtual(), Variant(std::int32_t{2}));

    // Opening the connection again, without library.connect(), repeats the set-up with the DEFAULT
    // COMPANY parameter. The 2 chosen through SetEmpresa is not carried over, so the company is 1
    // again.
    library.DBXConnection.close();
    library.DBXConnection.open();
    EXPECT_EQ(EmpresaAtual(), Variant(std::int32_t{1}));
}

TEST_F(ModuleSessionTest, MissingRolePasswordFailsTheConnectNamingTheSetting)
{
    // Unsets the variable the fixture had filled. The fixture's settings file path names a file
    // that was not created, so no other source can supply the password.
    ScopedEnv noRole(DeploymentSettings::kRolePasswordEnv, std::nullopt);
    try {
        library.connect(block());
        FAIL() << "connected without a role password";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("RolePassword"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("ERP_ROLE_PASSWORD"))) << e.what();
    }
    // A failure during set-up comes after the logon data was accepted, yet the connection must not
    // stay open without its role.
    EXPECT_FALSE(library.DBXConnection.connected());
}

TEST_F(ModuleSessionTest, WrongRolePasswordFailsWithoutShowingIt)
{
    const QByteArray wrong = "WRONGROLEPASSWORD12345678901";
    ScopedEnv badRole(DeploymentSettings::kRolePasswordEnv, wrong);
    try {
        library.connect(block());
        FAIL() << "connected with a wrong role password";
    } catch (const Error& e) {
        EXPECT_FALSE(e.message().contains(QString::fromLatin1(wrong))) << e.what();
    }
    EXPECT_FALSE(library.DBXConnection.connected());
    EXPECT_FALSE(monitorText().contains(QString::fromLatin1(wrong)));
}

TEST_F(ModuleSessionTest, ARolePasswordThatIsNoPlainIdentifierIsNeverSent)
{
    // The semicolon would end SET ROLE and start a second statement if the value were pasted into
    // the SQL.
    ScopedEnv injected(DeploymentSettings::kRolePasswordEnv, QByteArray("x; DELETE FROM TAURA.CLAUSULA_IN"));
    try {
        library.connect(block());
        FAIL() << "connected with a role password that adds SQL";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ERP_ROLE_PASSWORD"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("DELETE"))) << e.what();
    }
    EXPECT_FALSE(library.DBXConnection.connected());
    // Unlike a merely wrong password, this one is refused before any SET ROLE statement reaches
    // the monitor.
    EXPECT_FALSE(monitorText().contains(QStringLiteral("SET ROLE")));
}

TEST_F(ModuleSessionTest, ASettingsFileOthersMayReadIsWarnedOnTheDailyLog)
{
    const QString file = settingsDir.filePath(QStringLiteral("exposed.ini"));
    {
        // The inner scope closes the file, so its content is written out before the library reads
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("OfflinePassword=abc\n");
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ScopedEnv settings(DeploymentSettings::kFileEnv, file.toLocal8Bit());
    const QString log = QDir(TGlobal_Library::logFolder()).filePath(dailyLogFileName(QStringLiteral("OrdemCompraDireta"), localNow()));
    // An earlier run's log could already name the file; removing it ties the text found below to
    // this connect.
    QFile::remove(log);
    library.connect(block());
    EXPECT_TRUE(library.DBXConnection.connected());
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(written.readAll()).contains(file));
    written.close();
    QFile::remove(log);
}

TEST_F(ModuleSessionTest, WrongUserPasswordFails)
{
    ConnectionBlock b = block();
    b.password = QStringLiteral("not-the-password");
    EXPECT_THROW(library.connect(b), Error);
    EXPECT_FALSE(library.DBXConnection.connected());
}

TEST_F(ModuleSessionTest, SecondConnectionCopiesTheMainParametersOnline)
{
    library.connect(block(QStringLiteral("1")));
    // Called directly to fill the parameters without opening the second connection.
    library.SQLconectionThreadsBeforeConnect();
    const ParamList& p = library.SQLconectionThreads.params();
    EXPECT_EQ(p.value(QStringLiteral("Database")), fx.path());
    EXPECT_EQ(p.value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(p.value(QStringLiteral("DriverID")), QStringLiteral("Ora"));
    EXPECT_EQ(p.value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    EXPECT_FALSE(p.contains(QStringLiteral("RowsetSize")));  // the whole list was replaced
}

TEST_F(ModuleSessionTest, SecondConnectionTakesTheOfflineSetInOfflineMode)
{
    // Overrides the fixture, which leaves the offline password unset.
    ScopedEnv offline(DeploymentSettings::kOfflinePasswordEnv, QByteArray("abcdef0123456789"));
    library.setEPDVOFFLine(true);
    library.connect(block(QStringLiteral("1")));
    library.SQLconectionThreadsBeforeConnect();
    const ParamList& p = library.SQLconectionThreads.params();
    EXPECT_EQ(p.value(QStringLiteral("DriverName")), QStringLiteral("Oracle (Core Lab)"));
    EXPECT_EQ(p.value(QStringLiteral("ConnectionName")), QStringLiteral("Oracle (Core Lab)"));
    EXPECT_EQ(p.value(QStringLiteral("LibraryName")), QStringLiteral("dbexpoda.dll"));
    EXPECT_EQ(p.value(QStringLiteral("GetDriverFunc")), QStringLiteral("getSQLDriverORA"));
    EXPECT_EQ(p.value(QStringLiteral("DATABASE")), fx.path());
    // The offline set brings its own user, while the database and the default company still come
    // from the main connection's block.
    EXPECT_EQ(p.value(QStringLiteral("USER_NAME")), QStringLiteral("TAURA$PDV"));
    EXPECT_EQ(p.value(QStringLiteral("PASSWORD")), QStringLiteral("abcdef0123456789"));
    EXPECT_EQ(p.value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(p.value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    EXPECT_FALSE(library.SQLconectionThreads.connected());
}

TEST_F(ModuleSessionTest, OfflineSetWithoutItsPasswordNamesTheSetting)
{
    library.setEPDVOFFLine(true);
    try {
        // No main connection is needed to reach this error: the offline password is looked up
        // while the parameters are being filled.
        library.SQLconectionThreadsBeforeConnect();
        FAIL() << "no error for a missing offline password";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("OfflinePassword"))) << e.what();
    }
}

TEST_F(ModuleSessionTest, LogFolderIsLogPDVBesideTheExecutable)
{
    EXPECT_EQ(TGlobal_Library::logFolder(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogPDV")));
}

}  // namespace
}  // namespace erp
