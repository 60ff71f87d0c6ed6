/*
 * Gathers the passwords and the statement timeout from environment variables and a NAME=VALUE text
 * file. load finds the file, reads it into a map and picks each setting, the environment going
 * before the file. It accepts absent values without complaint; the require methods raise the error
 * once a password is really asked for.
 */
#include "deployment_settings.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <dlfcn.h>

namespace erp {
namespace {

// A file that cannot be opened gives an empty map, like an empty file, so the environment alone
// can supply the settings.
QHash<QString, QString> readSettingsFile(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))
            || trimmed.startsWith(QLatin1Char(';')))
            continue;
        // Only the first '=' splits, so a value may contain more of them: "A = b=c" gives the name
        // "A" and the value "b=c". A line without '=' or with nothing before it is skipped.
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = trimmed.left(eq).trimmed();
        // The first line with a name wins; names must match in letter case.
        if (!values.contains(name))
            values.insert(name, trimmed.mid(eq + 1).trimmed());
    }
    return values;
}

// A variable set to an empty text counts as unset and the file's value is used. A name found in
// neither place gives an empty Secret.
Secret pick(const char* envName, const QHash<QString, QString>& file, const char* fileName)
{
    const QString fromEnv = qEnvironmentVariable(envName);
    if (!fromEnv.isEmpty())
        return Secret(fromEnv);
    return Secret(file.value(QString::fromLatin1(fileName)));
}

[[noreturn]] void missing(const char* what, const char* name, const char* envName, const QString& file)
{
    throw Error(QStringLiteral("%1 não configurada: defina %2 no arquivo %3 ou a variável de "
                               "ambiente %4.")
                    .arg(QString::fromUtf8(what), QString::fromLatin1(name),
                         QDir::toNativeSeparators(file), QString::fromLatin1(envName)));
}

// Letters and digits (ASCII), '_', '$' and '#': what an unquoted Oracle identifier is made of.
bool isPlainIdentifier(const QString& text)
{
    // An empty text passes this loop, so the caller tests for emptiness beforehand.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                           || u == u'_' || u == u'$' || u == u'#';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

QString settingsExposedWarning(const QString& file)
{
    return QStringLiteral("ATENÇÃO! O arquivo de configuração %1 guarda senhas e pode ser lido por outros "
                          "usuários: restrinja sua leitura ao dono.")
        .arg(QDir::toNativeSeparators(file));
}

QString moduleFolder()
{
    // dladdr tells which loaded binary holds this very function, which gives the module's own
    // folder even when the host executable lies elsewhere. The current folder is the fallback.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&moduleFolder), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

QString DeploymentSettings::settingsFile()
{
    const QString fromEnv = qEnvironmentVariable(kFileEnv);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(moduleFolder()).filePath(QString::fromLatin1(kFileName));
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings settings;
    settings.file = settingsFile();
    const QFileInfo info(settings.file);
    // A missing file does not count as exposed.
    settings.fileReadableByOthers = info.exists() && (info.permissions() & QFileDevice::ReadOther);
    const QHash<QString, QString> values = readSettingsFile(settings.file);
    settings.rolePassword = pick(kRolePasswordEnv, values, kRolePasswordName);
    settings.offlinePassword = pick(kOfflinePasswordEnv, values, kOfflinePasswordName);
    bool given = false;
    const double timeout = pick(kStatementTimeoutEnv, values, kStatementTimeoutName).reveal().toDouble(&given);
    if (given && timeout > 0) settings.statementTimeoutSeconds = timeout;
    return settings;
}

const Secret& DeploymentSettings::requireRolePassword() const
{
    if (rolePassword.isEmpty())
        missing("A senha do papel TAURA_USER", kRolePasswordName, kRolePasswordEnv, file);
    // The message names the places where the password can be defined but leaves out its text,
    // which could otherwise end up on a screen or in an output.
    if (!isPlainIdentifier(rolePassword.reveal()))
        throw Error(QStringLiteral("A senha do papel TAURA_USER definida em %1 (arquivo %2) ou na variável de "
                                   "ambiente %3 não é válida: use apenas letras, dígitos, _, $ e #.")
                        .arg(QString::fromLatin1(kRolePasswordName), QDir::toNativeSeparators(file),
                             QString::fromLatin1(kRolePasswordEnv)));
    return rolePassword;
}

// Unlike the role password, this one may contain any characters; only an empty one is refused.
const Secret& DeploymentSettings::requireOfflinePassword() const
{
    if (offlinePassword.isEmpty())
        missing("A senha do usuário TAURA$PDV", kOfflinePasswordName, kOfflinePasswordEnv, file);
    return offlinePassword;
}

}  // namespace erp
