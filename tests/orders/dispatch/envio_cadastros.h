#pragma once
// What sending an order by e-mail needs in the ERP of company 1: the notification process with
// its default sender, the purchase order's auto text, and the materials parameters naming that
// text with a 5 Mb attachment limit.

#include "platform/erpdb/schema/fixture/erp_fixture.h"

namespace erp::test {

inline void cadastraEnvioPorEmail(erpdb::testing::ErpFixture& fx)
{
    fx.insert(QStringLiteral("TAURA.PROCESSO_NOTIFICACAO"),
              {{QStringLiteral("ID_PROCESSO_NOTIFICACAO"), std::int64_t(2)},
               {QStringLiteral("DESCRICAO"), QStringLiteral("ENVIO DE ORDEM DE COMPRA")},
               {QStringLiteral("REMETENTE_DEFAULT"), QStringLiteral("compras@empresa.com.br")}});
    fx.insert(QStringLiteral("TAURA.AUTO_TEXTO"),
              {{QStringLiteral("ID_AUTO_TEXTO"), std::int64_t(1)},
               {QStringLiteral("DESCRICAO"), QStringLiteral("ORDEM DE COMPRA")},
               {QStringLiteral("ID_PROCESSO_NOTIFICACAO"), std::int64_t(2)},
               {QStringLiteral("ASSUNTO"), QStringLiteral("Ordem de compra nº <NUMERO_ORDEM_COMPRA>")},
               {QStringLiteral("MENSAGEM"), QStringLiteral("Anexo: <LISTA_ANEXO>.")}});
    fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"),
              {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), std::int64_t(1)},
               {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
               {QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"), std::int64_t(1)},
               {QStringLiteral("TAMANHO_MAXIMO_ANEXO"), std::int64_t(5)}});
}

}  // namespace erp::test
