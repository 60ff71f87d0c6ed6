#pragma once
// TF_NotifyXE (form F_NotifyXE): writes e-mail notifications into the ERP's notification queue,
// taura.notificacao, with each attached file's content in taura.notificacao_anexo. The ERP's
// delivery service sends them; this module never sends mail itself. The form is never shown: it
// holds the two insert statements on the session's main connection. A caller creates one for a
// sending, calls notificar and frees it.

#include "framework/single_form.h"
#include "notify/notificacao_records.h"
#include "platform/data/query.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TF_NotifyXE : public TCF_Single_FormXE {
    Q_OBJECT
public:
    // Raises erp::Error when there is no database session.
    explicit TF_NotifyXE(QWidget* AOwner = nullptr);
    ~TF_NotifyXE() override;

    // Queues every notification of the list, in list order (the list's texts are not used).
    // Each queue row is committed together with its attachments, or neither is: a failed row or
    // attachment leaves nothing of its notification, is shown in an error box, and the next
    // notification is tried. Inside the caller's transaction nothing is committed here. True
    // when at least one notification was written and none failed; false for an empty list. A
    // missing notification sequence raises to the caller and ends the call.
    bool notificar(const TNotificacoesList& pListaNotificacoes);

    // mensagemOriginal with every placeholder of ListaTags replaced, in list order, ignoring
    // case; ListaTags may be null.
    QString SubstituiVariavelMensagem(const TTagList* ListaTags, const QString& mensagemOriginal) const;

    // The size of the file in bytes, or -1 when nothing is at the path.
    std::int64_t TamanhoArquivoBytes(const QString& arquivo) const;

    // FormataTamanhoBytes of TamanhoArquivoBytes: "-1 bytes" for a missing file.
    QString getTamanhoArquivoFormatado(const QString& Caminho) const;

    erp::Query qryInsereNotificacao;
    erp::Query qryInsereAnexo;
    // Whether notificar shows each failure in an error box as it comes (the default), or only
    // keeps it in falhas, for a caller that shows them once its own transaction is over (no box
    // while it holds its locks).
    bool mostraFalhas = true;
    // The failures of the last notificar, in order, as their boxes read.
    QStringList falhas;
    // The ids of the queue rows the last notificar wrote, in list order.
    std::vector<std::int64_t> notificacoesGravadas;

private:
    // One notification with its attachments, whole or not at all; gives the failure's text.
    std::optional<QString> gravaNotificacao(const TNotificacoes& notificacao, std::int64_t idNotificacao,
                                            const std::vector<const TAnexo*>& anexos);
    // Steps of gravaNotificacao; each gives its failure's text.
    std::optional<QString> insereNotificacao(const TNotificacoes& notificacao, std::int64_t idNotificacao);
    std::optional<QString> insereAnexo(std::int64_t idNotificacao, const TAnexo& anexo);
    // Takes back, inside the caller's transaction, what was written of one notification.
    void retiraNotificacao(std::int64_t idNotificacao);
};
