#include "anexos_entidade.h"

#include <QStringList>

namespace notify {

bool anexoVaiParaEntidade(const TAnexo& anexo, const TEntidade& entidade)
{
    // Ids compare as numbers, so a code given as text or as a number is the same entity.
    const double id = anexo.idEntidade.toDouble();
    return id == 0 || id == entidade.idEntidade.toDouble();
}

std::vector<const TAnexo*> anexosDaNotificacao(const TNotificacoes& notificacao)
{
    std::vector<const TAnexo*> anexos;
    for (const auto& item : notificacao.ListaAnexos)
        if (anexoVaiParaEntidade(*item.object, notificacao.Entidade()))
            anexos.push_back(item.object);
    return anexos;
}

QString listaNomesAnexos(const std::vector<const TAnexo*>& anexos)
{
    QStringList nomes;
    for (const TAnexo* anexo : anexos)
        nomes << anexo->nomeArquivo.toString();
    return nomes.join(QStringLiteral("; "));
}

}  // namespace notify
