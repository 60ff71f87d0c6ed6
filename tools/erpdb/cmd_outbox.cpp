// erpdb outbox PATH [--user U] [--eml DIR]: the e-mails waiting in the ERP's notification
// queue, as the delivery service would find them. Lists each queued notification (id,
// recipient, subject, attachments with their sizes); with --eml, also writes each one as a
// standard MIME message (DIR/notificacao-ID.eml, see mime_message.h) that any mail client opens.
// A notification whose message cannot be written is reported and the others still are.

#include "command.h"
#include "mime_message.h"
#include "platform/core/errors.h"
#include "platform/erpdb/session.h"
#include "tool_support.h"

#include <QDir>
#include <QFile>

namespace erp::erpdb::tool {
namespace {

struct Notificacao {
    qint64 id = 0;
    Mail mail;
};

std::vector<Notificacao> fila(Session& session)
{
    std::vector<Notificacao> out;
    auto cursor = session.open(QStringLiteral("SELECT ID_NOTIFICACAO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM"
                                              " FROM TAURA.NOTIFICACAO WHERE ENVIADO = 0 ORDER BY ID_NOTIFICACAO"));
    while (cursor->next())
        out.push_back({cursor->value(0).toInt(), {cursor->value(1).toString(), cursor->value(2).toString(),
                                                   cursor->value(3).toString(), cursor->value(4).toString(), {}}});
    for (Notificacao& n : out) {
        auto anexos = session.open(QStringLiteral("SELECT NOME_ARQUIVO, ANEXO FROM TAURA.NOTIFICACAO_ANEXO"
                                                  " WHERE ID_NOTIFICACAO = %1 ORDER BY ID_NOTIFICACAO_ANEXO")
                                       .arg(n.id));
        while (anexos->next())
            n.mail.attachments.push_back({anexos->value(0).toString(), anexos->value(1).toBytes()});
    }
    return out;
}

void gravaEml(const Mail& mail, const QString& caminho)
{
    const QByteArray eml = mimeMessage(mail);
    QFile file(caminho);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(eml) != eml.size() || !file.flush())
        throw Error(QStringLiteral("cannot write %1: %2").arg(caminho, file.errorString()));
}

int runOutbox(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString user = takeOption(args, QStringLiteral("--user")).value_or(QStringLiteral("ADMIN"));
    const auto eml = takeOption(args, QStringLiteral("--eml"));
    rejectOptions(args);
    if (args.size() != 1)
        throw Error(QStringLiteral("usage: erpdb outbox PATH [--user U] [--eml DIR]"));
    auto session = Session::logon(args[0], user, readPassword(QStringLiteral("Password for %1: ").arg(user.toUpper())));
    const std::vector<Notificacao> notificacoes = fila(*session);
    if (eml && !QDir().mkpath(*eml))
        throw Error(QStringLiteral("cannot create %1").arg(*eml));
    printLine(QStringLiteral("ID\tDESTINATARIO\tASSUNTO\tANEXOS"));
    int exitCode = 0;
    for (const Notificacao& n : notificacoes) {
        QStringList anexos;
        for (const MailAttachment& a : n.mail.attachments)
            anexos << QStringLiteral("%1 (%2 bytes)").arg(a.name).arg(a.data.size());
        printLine(QStringLiteral("%1\t%2\t%3\t%4").arg(n.id).arg(n.mail.to, n.mail.subject, anexos.join(QStringLiteral(", "))));
        if (!eml)
            continue;
        try {
            gravaEml(n.mail, QDir(*eml).filePath(QStringLiteral("notificacao-%1.eml").arg(n.id)));
        } catch (const Error& e) {
            printError(QStringLiteral("notification %1: %2").arg(n.id).arg(e.message()));
            exitCode = 1;
        }
    }
    return exitCode;
}

const CommandRegistration registration{"outbox", "PATH [--user U] [--eml DIR]",
                                       "lists the queued e-mail notifications; --eml writes each as a MIME message",
                                       runOutbox};

}  // namespace
}  // namespace erp::erpdb::tool
