// TF_OrdemCompraDiretaDetalhe: the checks before an order is saved or closed, and the tool
// bar's new and save.
#include "ordem_compra_direta_detalhe.h"

#include "orders/model/order_editor_rules.h"
#include "platform/data/query.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/dialog_service.h"

// Puts the tool bar's new and save behind ValidaGravacao, which recomputes the order total,
// reloads the installments and then compares the two. Both handlers run the focused field's exit
// first and reach the base grid's action only when the checks pass. gravaOrdem saves the order and
// calls Altera so editing can go on; the item and installment code of this class uses it too.
void TF_OrdemCompraDiretaDetalhe::gravaOrdem()
{
    Grava();
    Altera();
}

void TF_OrdemCompraDiretaDetalhe::reabreParcelas()
{
    erp::Query& q = ordem();
    Q_CondicaoPagamento->close();
    Q_CondicaoPagamento->paramByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .setValue(q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value());
    Q_CondicaoPagamento->paramByName(QStringLiteral("numero_ordem_compra"))
        .setValue(q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value());
    Q_CondicaoPagamento->open();
}

bool TF_OrdemCompraDiretaDetalhe::ValidaGravacao()
{
    if (!permiteAlteracao)
        return true;
    AtualizaTotais();
    reabreParcelas();

    erp::Query& q = ordem();
    bool valido = true;
    const double totalParcelas = Q_CondicaoPagamento->fieldByName(QStringLiteral("TOTAL_PARCELAS")).asFloat();
    const double valorTotal = q.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
    // Installments still due are generated from this total in the save's own transaction.
    if (!geraParcelasAoGravar_ && !orders::parcelasConferem(totalParcelas, valorTotal)) {
        // The total just written is kept even though the save is refused.
        if (erp::isEditing(q.state()))
            gravaOrdem();
        erp::messageDlg(orders::msgParcelasDivergentes(totalParcelas, valorTotal), erp::MsgKind::Error,
                        erp::MsgButtons::Ok);
        valido = false;
    }
    if (q.fieldByName(QStringLiteral("SOLICITA_JUSTIFICATIVA")).asInteger() == 1
        && orders::tamanhoJustificativa(edtJustificativa->text()) < orders::kTamanhoMinimoJustificativa) {
        erp::messageDlg(orders::kMsgJustificativaObrigatoria, erp::MsgKind::Warning, erp::MsgButtons::Ok);
        valido = false;
    }
    const erp::Field& previsao = q.fieldByName(QStringLiteral("PREVISAO_ENTREGA"));
    if (previsao.isNull() || previsao.asDateTime().days < 0) {
        erp::messageDlg(orders::kMsgPrazoEntregaObrigatorio, erp::MsgKind::Error, erp::MsgButtons::Ok);
        valido = false;
    }
    return valido;
}

void TF_OrdemCompraDiretaDetalhe::B_NovoClick(QObject* Sender)
{
    // The checks must see what is typed in the focused field, not the row before it.
    ExecutaOnExit();
    if (ValidaGravacao())
        TCF_DetailGridXE::B_NovoClick(Sender);
}

void TF_OrdemCompraDiretaDetalhe::B_GravaClick(QObject* Sender)
{
    ExecutaOnExit();
    if (ValidaGravacao())
        TCF_DetailGridXE::B_GravaClick(Sender);
}
