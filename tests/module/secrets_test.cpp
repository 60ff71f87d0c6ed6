// No secret in any log, message or monitor line. The module's paths that see a password (the
// logon with the user's and the role's password, failed logons, the connection block, the
// settings file) run with distinctive secrets while everything they write is collected: the
// daily log, the statement monitor, the message boxes, standard error, Qt's messages and the
// exception texts. None of it may hold a secret, as it is or in an encoding a layer could use.
// The same runs show that a password is only ever taken from its own setting: the user's from
// the block's PASSWORD, the role's from ERP_ROLE_PASSWORD or the settings file's RolePassword.

#include "library/entry_points.h"
#include "module/daily_log.h"
#include "module_session_fixture.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/widgets/dialog_service.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace erp {
namespace {

using test::ModuleSessionTest;
using test::ScopedEnv;

const QString kUser = QStringLiteral("SIGILO");
const QString kUserSecret = QStringLiteral("Sgl7-usuario.Qx!");
const QString kRoleSecret = QStringLiteral("SGLPAPEL7QX93K");
const QString kWrongUserSecret = QStringLiteral("Errada-9kZ.usuario");
const QString kWrongRoleSecret = QStringLiteral("ERRADOPAPEL5WQ2");

// Standard error (the file descriptor, so that C and Qt writes are both caught) and Qt's
// message handler, collected for the capture's lifetime.
class OutputCapture {
public:
    OutputCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
        messages().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages() << text; });
    }
    ~OutputCapture() { restore(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    QString text()
    {
        restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll()) + messages().join(u'\n');
    }

private:
    static QStringList& messages()
    {
        static QStringList all;
        return all;
    }
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        qInstallMessageHandler(previous_);
    }

    QTemporaryFile file_;
    int saved_ = -1;
    QtMessageHandler previous_ = nullptr;
};

struct LogonCase {
    const char* what;
    QString password;                 // the block's PASSWORD
    QString extraBlockLines;          // more NAME=VALUE lines in the block
    std::optional<QString> roleEnv;   // ERP_ROLE_PASSWORD
    std::optional<QString> fileText;  // the settings file (others may read it), when there is one
    bool passwordInServerUrl;         // the database URL carries the user's password too
    bool connects;
};

const LogonCase kCases[] = {
    {"role password from the environment", kUserSecret, {}, kRoleSecret, {}, false, true},
    {"role password from a settings file others may read", kUserSecret, {}, {}, QStringLiteral("RolePassword=%1\n").arg(kRoleSecret), false, true},
    {"wrong user password", kWrongUserSecret, {}, kRoleSecret, {}, false, false},
    {"wrong role password", kUserSecret, {}, kWrongRoleSecret, {}, false, false},
    {"a role password in the block is no setting", kUserSecret,
     QStringLiteral("RolePassword=%1\r\nERP_ROLE_PASSWORD=%1\r\nROLE PASSWORD=%1\r\n").arg(kRoleSecret), {}, {}, false, false},
    {"a user password in the settings file is no setting", kWrongUserSecret, {}, {},
     QStringLiteral("Password=%1\nPASSWORD=%1\nUSER PASSWORD=%1\nRolePassword=%2\n").arg(kUserSecret, kRoleSecret), false, false},
    {"a user password in the URL or PGPASSWORD is no setting", kWrongUserSecret, {}, kRoleSecret, {}, true, false},
    {"no user password at all", QString(), {}, kRoleSecret, {}, true, false},
};

// The forms a secret could take on its way out: as it is (in any letter case), base64, hex and
// percent-encoded.
QStringList leakedForms(const QString& text, const QString& secret)
{
    const QByteArray utf8 = secret.toUtf8();
    QStringList found;
    const std::pair<const char*, QString> forms[] = {
        {"as it is", secret},
        {"base64", QString::fromLatin1(utf8.toBase64())},
        {"hex", QString::fromLatin1(utf8.toHex())},
        {"percent-encoded", QString::fromLatin1(QUrl::toPercentEncoding(secret))},
    };
    for (const auto& [name, form] : forms)
        if (text.contains(form, Qt::CaseInsensitive))
            found << QString::fromLatin1(name);
    return found;
}

QString dailyLogs()
{
    QString all;
    const QDir folder(TGlobal_Library::logFolder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromLocal8Bit(f.readAll());
    }
    return all;
}

class SecretsTest : public ModuleSessionTest {
protected:
    SecretsTest()
    {
        fx.user({.name = kUser, .empresas = {1}});
        fx.database().setPassword(kUser, kUserSecret);
        fx.database().setRolePassword(QStringLiteral("TAURA_USER"), kRoleSecret);
    }

    QByteArray blockOf(const LogonCase& c) const
    {
        QString database = fx.path();
        if (c.passwordInServerUrl && erpdb::server::isServerUrl(database))
            database += (database.contains(u'?') ? u'&' : u'?') + QStringLiteral("password=") + QUrl::toPercentEncoding(kUserSecret);
        return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n%4")
            .arg(database, kUser, c.password, c.extraBlockLines)
            .toLocal8Bit();
    }
};

TEST_F(SecretsTest, NoPathThatSeesAPasswordWritesItAndOnlyItsSettingIsUsed)
{
    QString exceptions;
    QStringList boxTexts;
    QString dailyLog;
    QString output;
    {
        OutputCapture capture;
        for (const LogonCase& c : kCases) {
            SCOPED_TRACE(c.what);
            const QString file = settingsDir.filePath(QStringLiteral("segredos.ini"));
            QFile::remove(file);
            if (c.fileText) {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(c.fileText->toUtf8());
                out.close();
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
            }
            ScopedEnv settings(DeploymentSettings::kFileEnv, file.toLocal8Bit());
            ScopedEnv role(DeploymentSettings::kRolePasswordEnv, c.roleEnv ? std::optional(c.roleEnv->toUtf8()) : std::nullopt);
            ScopedEnv pgPassword("PGPASSWORD", kUserSecret.toUtf8());
            test::ScriptedDialogs boxes;  // any box but the expected one fails the test
            if (!c.connects)
                boxes.expect(MsgResult::Ok);

            // The host's call, its failure shown as any event handler's failure is.
            try {
                module::DBSyncXE(blockOf(c).constData());
            } catch (const std::exception& e) {
                exceptions += QString::fromUtf8(e.what()) + u'\n';
                showException(e);
            }
            EXPECT_EQ(library.DBXConnection.connected(), c.connects);
            if (c.connects) {
                // A reopen goes through the role's set-up once more.
                library.DBXConnection.close();
                library.DBXConnection.open();
                EXPECT_TRUE(library.DBXConnection.connected());
            }
            boxTexts << boxes.texts();
            library.DBXConnection.close();
            dailyLog += dailyLogs();
        }
        output = capture.text();
    }
    const QString monitor = monitorText();

    // Each channel was heard: what it should carry is there.
    EXPECT_TRUE(monitor.contains(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ******"))) << monitor.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("segredos.ini"))) << "the exposed settings file is warned on standard error";
    EXPECT_TRUE(dailyLog.contains(QStringLiteral("segredos.ini"))) << "and on the daily log";
    EXPECT_EQ(boxTexts.size(), qsizetype(std::count_if(std::begin(kCases), std::end(kCases), [](const LogonCase& c) { return !c.connects; })));
    EXPECT_EQ(boxTexts.join(u'\n') + u'\n', exceptions);

    const std::pair<const char*, QString> channels[] = {
        {"the statement monitor", monitor}, {"a message box", boxTexts.join(u'\n')}, {"an exception", exceptions},
        {"standard error or Qt's messages", output}, {"the daily log", dailyLog},
    };
    for (const QString& secret : {kUserSecret, kRoleSecret, kWrongUserSecret, kWrongRoleSecret})
        for (const auto& [channel, text] : channels)
            EXPECT_EQ(leakedForms(text, secret), QStringList()) << secret.toStdString() << " in " << channel << ":\n" << text.toStdString();
}

}  // namespace
}  // namespace erp
