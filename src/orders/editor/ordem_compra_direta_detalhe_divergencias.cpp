// TF_OrdemCompraDiretaDetalhe: the read-only tabs of what happened to the order: the goods-receipt
// divergences and the history the database keeps of every change.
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

// Read again each time the tab is shown: every save and every closing adds to it.
void TF_OrdemCompraDiretaDetalhe::abreHistorico()
{
    erp::Query& q = ordem();
    Q_HistoricoOrdem->close();
    Q_HistoricoOrdem->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value());
    Q_HistoricoOrdem->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setValue(q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value());
    Q_HistoricoOrdem->open();
}
