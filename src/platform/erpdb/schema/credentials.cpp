/*
 * Generates account passwords and stores them in a text file with one "name=password" line per
 * account. The application role goes into the same file under a prefixed name, which is how
 * reading tells it from the users. Writing restricts the file to its owner before any password
 * reaches it, and both directions throw Error when the file cannot be opened.
 */
#include "platform/erpdb/schema/credentials.h"

#include "platform/core/errors.h"
#include "platform/erpdb/schema/schema_loader.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace erp::erpdb::schema {

namespace {

// Shared by writer and reader; changing it would make role lines in existing files read back as
// users.
const QString kRolePrefix = QStringLiteral("role:");

}  // namespace

// The first account that matches without regard to case wins; an unknown user gives a null string.
QString Credentials::passwordOf(const QString& user) const
{
    for (const Account& a : users)
        if (a.name.compare(user, Qt::CaseInsensitive) == 0)
            return a.password;
    return {};
}

QString generatePassword(int length, bool mixedCase)
{
    static const QString upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    static const QString mixed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString& alphabet = mixedCase ? mixed : upper;
    QString password;
    password.reserve(length);
    QRandomGenerator* random = QRandomGenerator::system();
    // The first character is a letter: "SET ROLE ... IDENTIFIED BY" takes the password as an
    // unquoted word, and Oracle's unquoted words begin with a letter.
    const qsizetype letters = mixedCase ? 52 : 26;
    // Both alphabets begin with their letters, so the left part holds no digits. With length 8 and
    // mixedCase false, the first character comes from 26 letters and the other seven from all 36
    // characters.
    const QString letterAlphabet = mixedCase ? mixed.left(52) : upper.left(26);
    for (int i = 0; i < length; ++i) {
        const QString& from = i == 0 ? letterAlphabet : alphabet;
        const qsizetype size = i == 0 ? letters : alphabet.size();
        password.append(from.at(static_cast<qsizetype>(random->bounded(size))));
    }
    return password;
}

void writeCredentialsFile(const QString& path, const Credentials& credentials)
{
    QByteArray text;
    for (const Account& a : credentials.users)
        text += (a.name + u'=' + a.password + u'\n').toUtf8();
    text += (kRolePrefix + QLatin1String(kApplicationRole) + u'=' + credentials.rolePassword + u'\n')
                .toUtf8();

    // Plain POSIX calls are used because the open needs flags and a mode: O_NOFOLLOW refuses a
    // path whose last part is a symbolic link.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de credenciais %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The mode given to open() counts only when the file is created, so an existing file with
    // wider permissions is narrowed here, before the first write.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    const char* data = text.constData();
    qsizetype left = text.size();
    // write() may take only part of the data, so the loop moves on by what was written and repeats
    // a call interrupted by a signal.
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        data += written;
        left -= written;
    }
    // close() stands first so that the descriptor is released even after a failed write; its own
    // failure counts too.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de credenciais %1").arg(path));
}

Credentials readCredentialsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de credenciais %1").arg(path));
    Credentials credentials;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Skips blank lines, lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        // The split is at the first "=", so "A=b=c" gives the name "A" and the password "b=c".
        const QString name = line.left(eq);
        const QString password = line.mid(eq + 1);
        if (name.startsWith(kRolePrefix))
            credentials.rolePassword = password;
        else
            credentials.users.push_back({name, password});
    }
    return credentials;
}

}  // namespace erp::erpdb::schema
