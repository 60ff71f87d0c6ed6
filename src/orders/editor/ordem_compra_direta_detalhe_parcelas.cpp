// TF_OrdemCompraDiretaDetalhe: the payment conditions and the installments of the order.
#include "ordem_compra_direta_detalhe.h"

#include "platform/data/query.h"

void TF_OrdemCompraDiretaDetalhe::AbreCondicoesPagamento()
{
    erp::Query& q = ordem();
    Q_ListaCondicaoPagamento->close();
    Q_ListaCondicaoPagamento->paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
    Q_ListaCondicaoPagamento->open();
    reabreParcelas();
}
