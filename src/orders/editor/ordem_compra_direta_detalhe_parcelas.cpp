// TF_OrdemCompraDiretaDetalhe: the payment condition of the order and its installments, which
// a database block generates from the condition's rows.
#include "ordem_compra_direta_detalhe.h"

#include "consulta.h"

#include "module/helper_query.h"
#include "orders/model/editor_statements.h"
#include "orders/model/order_editor_rules.h"
#include "platform/core/errors.h"
#include "platform/data/connection_lost.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/dialog_service.h"

#include <QToolButton>

// Regenerates the order's installments through a database block and opens them for changes by
// hand. GeraParcelas copies the condition's discount into the order, refreshes the total and
// saves; geraParcelasAoGravar_ is raised for that save so that gravaNaMesmaTransacao runs the
// block within it. An order that is not being edited skips the save and runs the block directly.
// The discount is looked up in the list opened here, so that list has to be loaded for the current
// supplier before generating.
void TF_OrdemCompraDiretaDetalhe::AbreCondicoesPagamento()
{
    erp::Query& q = ordem();
    Q_ListaCondicaoPagamento->close();
    Q_ListaCondicaoPagamento->paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
    Q_ListaCondicaoPagamento->open();
    reabreParcelas();
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoEnter(QObject*)
{
    // Remembered on entry so that closing the list can tell a real change from picking the same
    // condition again, and can undo it.
    condicaoPagamentoCompraOld = ordem().fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).asFloat();
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoCloseUp(QObject*)
{
    erp::Field& condicao = ordem().fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    const double nova = condicao.asFloat();
    if (nova == condicaoPagamentoCompraOld)
        return;
    // A failure of the generation was shown by it, if at all, and is not shown again.
    try {
        // Answered No, or refused (installments cannot be made from it): the box and the order
        // go back to the condition they had, so that no save stores the one not taken.
        if (erp::messageDlg(QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?"),
                            erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
                != erp::MsgResult::Yes
            || condicaoRecusada()) {
            condicao.setAsFloat(condicaoPagamentoCompraOld);
            return;
        }
        GeraParcelas();
        condicaoPagamentoCompraOld = nova;
    } catch (const erp::ConnectionLost& e) {
        // Nothing else tells the buyer that the choice on screen was not stored.
        erp::showException(e);
    } catch (const std::exception&) {
    }
}

void TF_OrdemCompraDiretaDetalhe::btnGeraParcelasClick(QObject*)
{
    if (!btnGeraParcelas->isEnabled())
        return;
    // The emptiness test below needs the order's rows loaded, or existing installments could be
    // replaced without the question.
    if (!Q_CondicaoPagamento->active())
        reabreParcelas();
    // An order with no installments has nothing to lose, so they are generated without asking.
    if (Q_CondicaoPagamento->isEmpty()
        || erp::messageDlg(QStringLiteral("Deseja regerar as Parcelas?"), erp::MsgKind::Confirmation,
                           erp::MsgButtons::YesNo)
               == erp::MsgResult::Yes)
        GeraParcelas();
}

void TF_OrdemCompraDiretaDetalhe::GeraParcelas()
{
    erp::Query& q = ordem();
    if (condicaoRecusada())
        erp::abortAction();
    const erp::Field& previsao = q.fieldByName(QStringLiteral("PREVISAO_ENTREGA"));
    const bool semPrevisao = previsao.isNull() || previsao.asDateTime().days <= 0;
    bool gerada = false;
    try {
        if (erp::isEditing(q.state())) {
            const erp::Variant id = q.fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value();
            const bool listada = !id.isNullOrEmpty()
                                 && Q_ListaCondicaoPagamento->locate(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), {id});
            q.fieldByName(QStringLiteral("DESCONTO2"))
                .setAsFloat(listada ? Q_ListaCondicaoPagamento->fieldByName(QStringLiteral("DESCONTO")).asFloat() : 0);
            // The condition's discount changes the total: the installments must add up to the
            // new one, and are stored in the same transaction as it.
            AtualizaTotais();
            geraParcelasAoGravar_ = !semPrevisao;
            try {
                gravaOrdem();
            } catch (const erp::ConnectionLost&) {
                // Neither the new total nor the installments were stored: they stay due, and the
                // buyer's next save stores them together.
                throw;
            } catch (...) {
                geraParcelasAoGravar_ = false;
                throw;
            }
            gerada = !semPrevisao;
        }
        if (semPrevisao) {
            erp::messageDlg(QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de "
                                           "Gerar as Parcelas Pagamento. Por favor verifique."),
                            erp::MsgKind::Error, erp::MsgButtons::Ok);
            erp::abortAction();
        }
        if (!gerada)
            executaGeracaoParcelas();
    } catch (...) {
        reabreParcelas();
        throw;
    }
    reabreParcelas();
}

void TF_OrdemCompraDiretaDetalhe::gravaNaMesmaTransacao()
{
    // An ordinary save finds the flag down and keeps the installments, including those changed by
    // hand.
    if (geraParcelasAoGravar_)
        executaGeracaoParcelas();
}

void TF_OrdemCompraDiretaDetalhe::transacaoEncerrada(bool gravado)
{
    if (gravado)
        geraParcelasAoGravar_ = false;
}

void TF_OrdemCompraDiretaDetalhe::executaGeracaoParcelas()
{
    const erp::Query& q = ordem();
    // Uses the order's own connection, so the block works in the transaction that is storing the
    // order.
    erp::Query bloco(q.connection());
    bloco.setObjectName(QStringLiteral("Q_GeraParcelasPagamento"));
    bloco.setSql(orders::sqlGeraParcelasPagamento());
    auto numero = [&](const char* nome, const char* campo) {
        erp::Param& p = bloco.paramByName(QString::fromLatin1(nome));
        p.setDataType(erp::ParamType::Float);
        p.setValue(q.fieldByName(QString::fromLatin1(campo)).value());
    };
    numero("ID_CONDICAO_PAGAMENTO_COMPRA", "ID_CONDICAO_PAGAMENTO_COMPRA");
    numero("CODIGO_EMPRESA", "CODIGO_EMPRESA");
    // Taken from the order row as it stands, which is why GeraParcelas refreshes the total before
    // saving.
    numero("VALOR_TOTAL", "VALOR_TOTAL");
    numero("ANO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA");
    numero("NUMERO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA");
    erp::Param& data = bloco.paramByName(QStringLiteral("PREVISAO_ENTREGA"));
    data.setDataType(erp::ParamType::DateTime);
    data.setValue(q.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).value());
    bloco.execute();
}

bool TF_OrdemCompraDiretaDetalhe::condicaoRecusada()
{
    const erp::Variant id = ordem().fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value();
    if (id.isNullOrEmpty())
        return false;
    orders::Consulta condicao(erp::mainConnection(), "Q_PercentualCondicao", orders::sqlPercentualCondicaoPagamento());
    const erp::Query& c = condicao.numero("ID_CONDICAO_PAGAMENTO_COMPRA", id).abre();
    if (c.isEmpty())
        return false;
    const double percentual = c.fieldByName(QStringLiteral("PERCENTUAL")).asFloat();
    if (!orders::condicaoAcimaDeCemPorCento(percentual))
        return false;
    erp::messageDlg(orders::msgCondicaoAcimaDeCemPorCento(c.fieldByName(QStringLiteral("DESCRICAO")).asString(), percentual),
                    erp::MsgKind::Error, erp::MsgButtons::Ok);
    return true;
}

void TF_OrdemCompraDiretaDetalhe::btnAlteraParcelaClick(QObject*)
{
    if (!btnAlteraParcela->isEnabled() || erp::isEditing(Q_CondicaoPagamento->state()))
        return;
    // The grid is unlocked for this one edit and locked again once the installment is posted.
    cxGridParcelas->setReadOnly(false);
    Q_CondicaoPagamento->edit();
}

void TF_OrdemCompraDiretaDetalhe::Q_CondicaoPagamentoAfterPost(erp::Query& DataSet)
{
    // An installment changed by hand is stored at once, outside the order's save.
    DataSet.applyUpdates();
    // Follows applyUpdates, so the pending change is dropped from the cache only after it has been
    // written.
    DataSet.commitUpdates();
    cxGridParcelas->setReadOnly(true);
}
