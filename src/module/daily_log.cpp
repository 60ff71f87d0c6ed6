/*
 * Works out where the daily log lies, what the day's file is called and how an entry looks, then
 * appends it. The file is opened and closed for each entry, so no handle or state remains between
 * calls. The caller passes the time, which serves both the file name and the stamp, so an entry
 * near midnight lands in the file of the day it shows.
 */
#include "daily_log.h"

#include "platform/core/date_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace erp {

QString executableFolder()
{
    // The process's own executable, whoever loaded us; no application object needed.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString dailyLogFileName(const QString& nome, TDateTime day)
{
    const QString prefix = nome.isEmpty() ? QStringLiteral("Notificacoes_") : nome;
    return prefix + formatDateTime(QStringLiteral("yymmdd"), day) + QStringLiteral(".txt");
}

void appendDailyLog(const QString& folder, const QString& msg, const QString& nome, TDateTime now)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return;

    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // Both searches respect letter case, and INICIO is tested first: a message with both words
    // gets no empty line after it.
    if (msg.contains(QLatin1String("INICIO")))
        text = msg + crlf;
    else if (msg.contains(QLatin1String("FIM")))
        text = msg + crlf + crlf;
    else
        text = formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), now) + QStringLiteral(" - ")
               + msg + crlf;

    QFile file(QDir(folder).filePath(dailyLogFileName(nome, now)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw InOutError(QStringLiteral("Não foi possível abrir o arquivo de log %1: %2")
                             .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    // Encoded before writing so that the size compared is in bytes, not characters; the flush
    // brings a failure on buffered data to light here, before close.
    const QByteArray bytes = text.toLocal8Bit();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw InOutError(QStringLiteral("Não foi possível gravar o arquivo de log %1: %2")
                             .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    file.close();
}

}  // namespace erp
