// erpdb outbox PATH [--user U] [--eml DIR]: the e-mails waiting in the ERP's notification
// queue, as the delivery service would find them. Lists each queued notification (id,
// recipient, subject, attachments with their sizes); with --eml, also writes each one as a
// standard MIME message (DIR/notificacao-ID.eml, attachments included, UTF-8 headers encoded as
// RFC 2047 says) that any mail client opens. The messages are built by GMime, not by hand.

// GLib before Qt: Qt defines "signals" as a macro, which GLib uses as a name.
#include <gmime/gmime.h>

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/session.h"
#include "tool_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>

#include <memory>

namespace erp::erpdb::tool {
namespace {

struct Anexo {
    QString nome;
    QByteArray dados;
};

struct Notificacao {
    qint64 id = 0;
    QString remetente;
    QString destinatario;
    QString assunto;
    QString mensagem;
    std::vector<Anexo> anexos;
};

// GObject references released with their owner.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

std::vector<Notificacao> fila(Session& session)
{
    std::vector<Notificacao> out;
    auto cursor = session.open(QStringLiteral("SELECT ID_NOTIFICACAO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM"
                                              " FROM TAURA.NOTIFICACAO WHERE ENVIADO = 0 ORDER BY ID_NOTIFICACAO"));
    while (cursor->next())
        out.push_back({cursor->value(0).toInt(), cursor->value(1).toString(), cursor->value(2).toString(),
                       cursor->value(3).toString(), cursor->value(4).toString(), {}});
    for (Notificacao& n : out) {
        auto anexos = session.open(QStringLiteral("SELECT NOME_ARQUIVO, ANEXO FROM TAURA.NOTIFICACAO_ANEXO"
                                                  " WHERE ID_NOTIFICACAO = %1 ORDER BY ID_NOTIFICACAO_ANEXO")
                                       .arg(n.id));
        while (anexos->next())
            n.anexos.push_back({anexos->value(0).toString(), anexos->value(1).toBytes()});
    }
    return out;
}

void adicionaEnderecos(GMimeMessage* message, GMimeAddressType tipo, const QString& enderecos)
{
    for (const QString& e : enderecos.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QByteArray addr = e.trimmed().toUtf8();
        if (!addr.isEmpty())
            g_mime_message_add_mailbox(message, tipo, nullptr, addr.constData());
    }
}

void gravaEml(const Notificacao& n, const QString& caminho)
{
    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    adicionaEnderecos(message.get(), GMIME_ADDRESS_TYPE_FROM, n.remetente);
    adicionaEnderecos(message.get(), GMIME_ADDRESS_TYPE_TO, n.destinatario);
    g_mime_message_set_subject(message.get(), n.assunto.toUtf8().constData(), "utf-8");
    GDateTime* agora = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), agora);
    g_date_time_unref(agora);

    GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    GPtr<GMimeTextPart> corpo(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(corpo.get(), n.mensagem.toUtf8().constData());
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(corpo.get()));
    for (const Anexo& a : n.anexos) {
        const bool pdf = a.nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        GPtr<GMimePart> parte(g_mime_part_new_with_type(pdf ? "application" : "application", pdf ? "pdf" : "octet-stream"));
        g_mime_part_set_filename(parte.get(), a.nome.toUtf8().constData());
        GPtr<GMimeStream> dados(g_mime_stream_mem_new_with_buffer(a.dados.constData(), std::size_t(a.dados.size())));
        GPtr<GMimeDataWrapper> conteudo(g_mime_data_wrapper_new_with_stream(dados.get(), GMIME_CONTENT_ENCODING_DEFAULT));
        g_mime_part_set_content(parte.get(), conteudo.get());
        g_mime_part_set_content_encoding(parte.get(), GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(parte.get()));
    }
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));

    GError* erro = nullptr;
    GPtr<GMimeStream> saida(g_mime_stream_fs_open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644, &erro));
    if (!saida) {
        const QString motivo = erro ? QString::fromUtf8(erro->message) : QString();
        if (erro)
            g_error_free(erro);
        throw Error(QStringLiteral("cannot write %1: %2").arg(caminho, motivo));
    }
    if (g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), nullptr, saida.get()) < 0 || g_mime_stream_flush(saida.get()) != 0)
        throw Error(QStringLiteral("cannot write %1").arg(caminho));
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
    g_mime_init();
    printLine(QStringLiteral("ID\tDESTINATARIO\tASSUNTO\tANEXOS"));
    for (const Notificacao& n : notificacoes) {
        QStringList anexos;
        for (const Anexo& a : n.anexos)
            anexos << QStringLiteral("%1 (%2 bytes)").arg(a.nome).arg(a.dados.size());
        printLine(QStringLiteral("%1\t%2\t%3\t%4").arg(n.id).arg(n.destinatario, n.assunto, anexos.join(QStringLiteral(", "))));
        if (eml)
            gravaEml(n, QDir(*eml).filePath(QStringLiteral("notificacao-%1.eml").arg(n.id)));
    }
    g_mime_shutdown();
    return 0;
}

const CommandRegistration registration{"outbox", "PATH [--user U] [--eml DIR]",
                                       "lists the queued e-mail notifications; --eml writes each as a MIME message",
                                       runOutbox};

}  // namespace
}  // namespace erp::erpdb::tool
