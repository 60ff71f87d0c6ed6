/*
 * Wires up the two database connections and prepares the session behind the main one. The
 * constructor attaches the handlers; connect() then fills in the host's values and opens, which
 * leads into DBXConnectionAfterConnect for the role, language settings and company. A company
 * chosen later through SetEmpresa is remembered, so that the reconnect handler can apply it again.
 * The second connection takes its parameters from the main one just before it would open. The
 * offline flag is read when a handler runs, so it must be set before the open it is meant to
 * affect.
 */
#include "global_library.h"

#include "daily_log.h"
#include "deployment_settings.h"
#include "embedded_database.h"
#include "local_clock.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/erpdb/schema/routines/order_guard.h"

#include <QDir>
#include <QSysInfo>
#include <cstdio>

TGlobal_Library* Global_Library = nullptr;

namespace {

// Shared by the logon, SetEmpresa and the reconnect handler, so all three set the company through
// the same bound call.
const QString kSetEmpresa = QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;");
const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

// The operating system's user running the host, as the system names it.
QString osUserName()
{
    // USER wins when both variables are set; with neither set the name is empty.
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

}  // namespace

TGlobal_Library::TGlobal_Library(QObject* AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("Global_Library"));
    // Must precede the first open of DBXConnection, whose DriverID "Ora" is registered here.
    erp::registerEmbeddedDatabase();

    DBXConnection.setObjectName(QStringLiteral("DBXConnection"));
    DBXConnection.setParams(erp::ParamList{
        {QStringLiteral("ConnectionName"), QStringLiteral("OracleConnection")},
        {QStringLiteral("DriverID"), QStringLiteral("Ora")},
    });
    DBXConnection.afterConnect = [this](erp::Connection& c) { DBXConnectionAfterConnect(c); };
    DBXConnection.afterReconnect = [this](erp::Connection&) { DBXConnectionAfterReconnect(); };

    SQLconectionThreads.setObjectName(QStringLiteral("SQLconectionThreads"));
    SQLconectionThreads.setParams(erp::ParamList{
        {QStringLiteral("ConnectionName"), QStringLiteral("OracleConnection")},
        {QStringLiteral("DriverName"), QStringLiteral("Oracle")},
        {QStringLiteral("RowsetSize"), QStringLiteral("20")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("Oracle TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("OS Authentication"), QStringLiteral("False")},
        {QStringLiteral("Multiple Transaction"), QStringLiteral("False")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    });
    // In normal mode this handler replaces the whole list above; offline it overwrites only the
    // keys it names, so entries such as RowsetSize survive.
    SQLconectionThreads.beforeConnect = [this](erp::Connection&) { SQLconectionThreadsBeforeConnect(); };

    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    // Closed here, while the object the handlers capture is still whole.
    SQLconectionThreads.close();
    DBXConnection.close();
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads.close();
}

void TGlobal_Library::connect(const erp::ConnectionBlock& block)
{
    DBXConnection.close();
    // Forgets the previous logon's company; otherwise a reconnect could bring it back into a
    // session opened for another one.
    empresaDefinida_.reset();
    DBXConnection.setParam(QStringLiteral("Database"), block.serverName);
    DBXConnection.setParam(QStringLiteral("User_Name"), block.userName);
    DBXConnection.setParam(QStringLiteral("Password"), block.password);
    DBXConnection.setParam(kDefaultCompany, block.defaultCompany);
    // The orders' history records who changed an order from which workstation: the connection
    // names them at the logon, so no statement the ERP's database may lack is needed.
    DBXConnection.setParam(QStringLiteral("ClientInfo"),
                           erp::erpdb::schema::clientInformation(osUserName(), QSysInfo::machineHostName()));
    // Every statement of the session, its logon included, waits at most this long.
    const double timeout = erp::DeploymentSettings::load().statementTimeoutSeconds;
    // Seconds become whole milliseconds, at least 1: 300 gives 300000, 0.25 gives 250, and 0.0001
    // rounds to 0 and is raised to 1.
    DBXConnection.setParam(QStringLiteral("StatementTimeoutMs"), QString::number(qMax<qint64>(1, qRound64(timeout * 1000))));
    // Comes last because the after-connect handler reads the company back from these parameters.
    DBXConnection.open();
}

void TGlobal_Library::DBXConnectionAfterConnect(erp::Connection& connection)
{
    if (FePDVOFFLine)
        return;

    // Read at each open, so a changed deployment takes effect; missing, it stops the open.
    const erp::DeploymentSettings settings = erp::DeploymentSettings::load();
    // Only a warning: the open goes on. It comes before the password check, so it is recorded even
    // if that check raises.
    if (settings.fileReadableByOthers) {
        const QString warning = erp::settingsExposedWarning(settings.file);
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
        SaveLog(warning, QStringLiteral("OrdemCompraDireta"));
    }
    // Refers into the local settings object, which must therefore outlive its uses below.
    const erp::Secret& rolePassword = settings.requireRolePassword();
    connection.addSecret(rolePassword.reveal());

    erp::Query query(&connection);
    // The password becomes part of the statement text, which relies on requireRolePassword having
    // refused anything but a plain identifier.
    query.setSql(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ") + rolePassword.reveal());
    query.execute();

    query.setSql(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"));
    query.execute();

    query.setSql(kSetEmpresa);
    // "12" binds 12; text that is no number, such as "ABC", binds 0 instead of stopping the logon.
    query.paramByName(QStringLiteral("empresa"))
        .setAsFloat(erp::tryStrToFloat(connection.param(kDefaultCompany)).value_or(0.0));
    query.execute();
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    erp::Query query(&DBXConnection);
    query.setSql(kSetEmpresa);
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.execute();
    // Stored only after the call succeeds: if company 1 is set and a change to 2 raises, a
    // reconnect still restores 1.
    empresaDefinida_ = codigo_empresa;
}

void TGlobal_Library::DBXConnectionAfterReconnect()
{
    // Tests whether a company was set, not its value, so company 0 is restored too.
    if (FePDVOFFLine || !empresaDefinida_)
        return;
    erp::Query query(&DBXConnection);
    query.setSql(kSetEmpresa);
    query.paramByName(QStringLiteral("empresa")).setAsFloat(*empresaDefinida_);
    query.execute();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect()
{
    // A reference, so the edits below change the connection's own list.
    erp::ParamList& params = SQLconectionThreads.params();
    if (FePDVOFFLine) {
        const erp::DeploymentSettings settings = erp::DeploymentSettings::load();
        const QString driver = QStringLiteral("Oracle (Core Lab)");
        params.set(QStringLiteral("DriverName"), driver);
        params.set(QStringLiteral("ConnectionName"), driver);
        params.set(QStringLiteral("LibraryName"), QStringLiteral("dbexpoda.dll"));
        params.set(QStringLiteral("GetDriverFunc"), QStringLiteral("getSQLDriverORA"));
        params.set(QStringLiteral("DATABASE"), DBXConnection.param(QStringLiteral("DATABASE")));
        params.set(QStringLiteral("USER_NAME"), QStringLiteral("TAURA$PDV"));
        params.set(QStringLiteral("PASSWORD"), settings.requireOfflinePassword().reveal());
        params.set(kDefaultCompany, DBXConnection.param(kDefaultCompany));
    } else {
        params = DBXConnection.params();
    }
    // Set after both branches, since copying the main connection's list would discard an earlier
    // value.
    params.set(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome)
{
    erp::appendDailyLog(logFolder(), msg, Nome, erp::localNow());
}

QString TGlobal_Library::logFolder()
{
    // Only builds the path; filePath does not create the folder.
    return QDir(erp::executableFolder()).filePath(QStringLiteral("LogPDV"));
}
