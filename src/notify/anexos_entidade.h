#pragma once
// Which attachments of a notification go to its recipient entity.

#include "notify/notificacao_records.h"

#include <QString>
#include <vector>

namespace notify {

// True when the attachment is for every entity (idEntidade 0 or null) or for this one.
// Raises erp::ConversionError when either id is a text that is no number.
bool anexoVaiParaEntidade(const TAnexo& anexo, const TEntidade& entidade);

// The attachments of the notification that go to its entity, in list order.
std::vector<const TAnexo*> anexosDaNotificacao(const TNotificacoes& notificacao);

// Their nomeArquivo texts joined by "; ".
QString listaNomesAnexos(const std::vector<const TAnexo*>& anexos);

}  // namespace notify
