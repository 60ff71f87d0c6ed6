// TF_OrdemCompraDiretaDetalhe: the tab of the goods-receipt divergences of the order, read only.
#include "ordem_compra_direta_detalhe.h"

#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"

void TF_OrdemCompraDiretaDetalhe::abreDivergencias()
{
    erp::Query& q = ordem();
    for (erp::Query* consulta : {Q_ItensOcorencias, Q_Historico}) {
        consulta->close();
        consulta->paramByName(QStringLiteral("ano_ordem_compra"))
            .setValue(q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value());
        consulta->paramByName(QStringLiteral("numero_ordem_compra"))
            .setValue(q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value());
        consulta->open();
    }
    view_ItensOcorrencias->expandAll();
    view_ConsultaLog->expandAll();
}
