// TF_OrdemCompraDiretaDetalhe: closing an order (approved at once when the user's approval
// authority covers it, otherwise submitted to the ERP's workflow) and reopening it.
//
// Closing and reopening start by locking the order's row and checking that its closing state is
// still the one the window read. The approval and reopening blocks do not commit on their own:
// each runs in the transaction that the save of the order row then commits, so that the items,
// the order's approval and the row's own columns are stored together or not at all. When the
// save fails the row shown goes back to the situation the database still holds.
#include "ordem_compra_direta_detalhe.h"

#include "consulta.h"

#include "module/helpers.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/ordem_compra_direta_detalhe_pagamento_dados_bancarios.h"
#include "orders/model/closing_statements.h"
#include "orders/model/order_editor_rules.h"
#include "orders/model/order_rules.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/widgets/dialog_service.h"

#include <QTabWidget>
#include <QToolButton>
#include <utility>
#include <vector>

namespace {

erp::Field& campo(const erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

[[noreturn]] void recusa(const QString& mensagem)
{
    erp::messageDlg(mensagem, erp::MsgKind::Error, erp::MsgButtons::Ok);
    erp::abortAction();
}

// The row's columns that closing and reopening change in memory, as they were before: put
// back when the save fails, so that the window shows what is stored.
class SituacaoAnterior {
public:
    explicit SituacaoAnterior(erp::Query& q) : q_(q)
    {
        for (const char* nome : {"SITUACAO_COMPRA", "WORKFLOW", "ENVIADA"})
            valores_.emplace_back(nome, campo(q, nome).value());
    }
    void restaura()
    {
        if (!erp::isEditing(q_.state()))
            q_.edit();
        for (const auto& [nome, valor] : valores_)
            campo(q_, nome).setValue(valor);
    }

private:
    erp::Query& q_;
    std::vector<std::pair<const char*, erp::Variant>> valores_;
};

// Locks the order's row in the transaction just started and refuses when another workstation
// closed, reopened or submitted it after this window read it: of two closings one wins, and the
// other writes nothing.
void confereSituacaoGravada(const erp::Query& q)
{
    orders::Consulta consulta(*q.connection(), orders::sqlSituacaoGravada());
    const erp::Query& gravada = consulta.numero("SEQUENCIAL_ORDEM_COMPRA", campo(q, "SEQUENCIAL_ORDEM_COMPRA").value()).abre();
    // APROVADO is left out: the window's row never holds the approval the block stores.
    const auto comoLida = [&](const char* nome) {
        return !gravada.isEmpty() && campo(gravada, nome).value().toString() == campo(q, nome).oldValue().toString();
    };
    if (!comoLida("ENVIADA") || !comoLida("WORKFLOW"))
        recusa(orders::msgSituacaoAlterada(campo(q, "ANO_ORDEM_COMPRA").asFloat(), campo(q, "NUMERO_ORDEM_COMPRA").asFloat()));
}

// Saves the row with its new situation (joining the transaction of the block, if one ran, and
// committing both) and goes on editing it.
void gravaMudancaSituacao(TF_OrdemCompraDiretaDetalhe& janela, SituacaoAnterior& anterior)
{
    try {
        janela.Grava();
    } catch (...) {
        anterior.restaura();
        throw;
    }
    janela.Altera();
}

}  // namespace

void TF_OrdemCompraDiretaDetalhe::B_FecharReabrirClick(QObject*)
{
    // What the closing or the reopening stored is the history's newest entry: a history on the
    // screen shows it, also when a refusal stopped the action after an early save.
    const auto historicoAtual = [this] {
        if (PageControl1->currentWidget() == tabHistorico)
            abreHistorico();
    };
    try {
        fechaOuReabre();
    } catch (const erp::Abort&) {
        historicoAtual();
        throw;
    }
    historicoAtual();
}

void TF_OrdemCompraDiretaDetalhe::fechaOuReabre()
{
    if (B_FecharReabrir->text() == orders::kCaptionFechar) {
        // The checks must see what is typed in the focused field, not the row before it.
        ExecutaOnExit();
        if (!fechaOrdem())
            return;
    } else {
        // A closed order has no pending header changes, and the reopened row was just saved: a
        // second save would run the header checks that reopening must not depend on.
        reabreOrdem();
        return;
    }
    // Also after a No: pending changes of the header are saved.
    if (erp::isEditing(ordem().state()))
        gravaOrdem();
}

bool TF_OrdemCompraDiretaDetalhe::fechaOrdem()
{
    if (erp::messageDlg(orders::kMsgConfirmaFechamento, erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
        == erp::MsgResult::Yes) {
        if (!ValidaGravacao())
            return false;
        erp::Query& q = ordem();
        const erp::Field& previsao = campo(q, "PREVISAO_ENTREGA");
        if (previsao.isNull() || previsao.asDateTime().days <= 0)
            recusa(orders::kMsgPrevisaoObrigatoria);
        if (!browser_->possuiItens(campo(q, "ANO_ORDEM_COMPRA").asFloat(), campo(q, "NUMERO_ORDEM_COMPRA").asFloat()))
            recusa(orders::kMsgItensObrigatorios);
        if (campo(*browser_->Q_Parametros, "ATIVA_VALIDACAO_PAGAMENTO_OC").asInteger() == 1)
            VerificaPreferenciaPagamento(campo(q, "CODIGO_FORNECEDOR").asFloat());
        if (PossuiAlcada())
            aprovaOrdem();
        else
            submeteWorkflow();
    }
    HabilitaEdicao();
    CorSituacao();
    return true;
}

void TF_OrdemCompraDiretaDetalhe::aprovaOrdem()
{
    erp::Query& q = ordem();
    SituacaoAnterior anterior(q);
    erp::Transaction unidade(*q.connection());
    confereSituacaoGravada(q);
    orders::Consulta(*q.connection(), orders::sqlAprovacaoOrdem())
        .numero("SEQUENCIAL_ORDEM_COMPRA", campo(q, "SEQUENCIAL_ORDEM_COMPRA").value())
        .texto("USUARIO", UsuarioBanco())
        .executa();
    if (!erp::isEditing(q.state()))
        Altera();
    campo(q, "SITUACAO_COMPRA").setAsString(orders::kSituacaoAguardandoRecebimento);
    campo(q, "ENVIADA").setAsInteger(1);
    gravaMudancaSituacao(*this, anterior);
    B_FecharReabrir->setText(orders::kCaptionReabrir);
    permiteAlteracao = false;
}

void TF_OrdemCompraDiretaDetalhe::submeteWorkflow()
{
    erp::Query& q = ordem();
    SituacaoAnterior anterior(q);
    erp::Transaction unidade(*q.connection());
    confereSituacaoGravada(q);
    if (!erp::isEditing(q.state()))
        Altera();
    campo(q, "WORKFLOW").setAsInteger(1);
    campo(q, "SITUACAO_COMPRA").setAsString(orders::kSituacaoLiberadoAprovacao);
    // With WORKFLOW set the browser's save checks let the row through.
    gravaMudancaSituacao(*this, anterior);
    B_FecharReabrir->setText(orders::kCaptionReabrir);
    permiteAlteracao = false;
}

void TF_OrdemCompraDiretaDetalhe::reabreOrdem()
{
    if (erp::messageDlg(orders::kMsgConfirmaReabertura, erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
        != erp::MsgResult::Yes)
        return;
    erp::Query& q = ordem();
    SituacaoAnterior anterior(q);
    erp::Transaction unidade(*q.connection());
    confereSituacaoGravada(q);
    orders::Consulta(*q.connection(), orders::sqlReaberturaOrdem())
        .numero("SEQUENCIAL_ORDEM_COMPRA", campo(q, "SEQUENCIAL_ORDEM_COMPRA").value())
        .executa();
    if (!erp::isEditing(q.state()))
        Altera();
    campo(q, "WORKFLOW").setAsInteger(0);
    campo(q, "SITUACAO_COMPRA").setAsString(orders::kSituacaoPendente);
    campo(q, "ENVIADA").setAsInteger(0);
    {
        // Reopening changes no header field: a header that no longer passes the save checks (a
        // delivery place deleted since the closing) must not keep the order closed for good; the
        // buyer corrects it once the order is pending again.
        browser_->verificaCabecalho = false;
        const struct Restaura {
            TF_OrdemCompraDireta* browser;
            ~Restaura() { browser->verificaCabecalho = true; }
        } restaura{browser_};
        gravaMudancaSituacao(*this, anterior);
    }
    B_FecharReabrir->setText(orders::kCaptionFechar);
    permiteAlteracao = true;
    HabilitaEdicao();
    CorSituacao();
}

bool TF_OrdemCompraDiretaDetalhe::PossuiAlcada()
{
    erp::Query& q = ordem();
    erp::Connection& conexao = *q.connection();
    const erp::Variant empresa = campo(q, "CODIGO_EMPRESA").value();
    const erp::Variant valorTotal = campo(q, "VALOR_TOTAL").value();
    const QString usuario = UsuarioBanco();
    // The first item's material group decides whether a special limit applies.
    const bool comItem = Q_ItemCompra->active() && !Q_ItemCompra->isEmpty();
    const erp::Variant familia = comItem ? campo(*Q_ItemCompra, "CODIGO_FAMILIA").value() : erp::Variant();
    const erp::Variant grupo = comItem ? campo(*Q_ItemCompra, "CODIGO_GRUPO").value() : erp::Variant();

    orders::Consulta especial(conexao, orders::sqlAlcadaEspecial());
    const erp::Query& limites =
        especial.numero("CODIGO_FAMILIA", familia).numero("CODIGO_GRUPO", grupo).numero("CODIGO_EMPRESA", empresa).abre();
    const double alcada = limites.isEmpty() ? 0 : campo(limites, "SEQUENCIAL_ALCADA_ESPECIAL").asFloat();

    bool autoridade = false;
    if (alcada != 0)
        autoridade = orders::Consulta(conexao, orders::sqlUsuarioAlcadaEspecial())
                         .numero("ALCADA", erp::Variant(alcada))
                         .numero("VALOR_TOTAL", valorTotal)
                         .texto("USUARIO", usuario)
                         .existe();
    else
        autoridade = orders::Consulta(conexao, orders::sqlUsuarioAlcada())
                         .numero("CODIGO_EMPRESA", empresa)
                         .numero("VALOR_TOTAL", valorTotal)
                         .texto("USUARIO", usuario)
                         .existe();
    if (!autoridade)
        autoridade = orders::Consulta(conexao, orders::sqlAprovadorWorkflow()).texto("USUARIO", usuario).existe();
    return autoridade;
}

bool TF_OrdemCompraDiretaDetalhe::PendenciaFormaPagamento(double codigoFornecedor)
{
    orders::Consulta pendencia(*ordem().connection(), orders::sqlPendenciaFormaPagamento());
    const erp::Query& r = pendencia.numero("CODIGO_FORNECEDOR", erp::Variant(codigoFornecedor)).abre();
    return !r.isEmpty() && campo(r, "PENDENCIA").asInteger() == 1;
}

void TF_OrdemCompraDiretaDetalhe::VerificaPreferenciaPagamento(double codigoFornecedor)
{
    if (!PendenciaFormaPagamento(codigoFornecedor))
        return;
    erp::messageDlg(orders::msgDadosPagamentoIncompletos(codigoFornecedor), erp::MsgKind::Warning,
                    erp::MsgButtons::Ok);
    // The window is released when it closes, also after an error.
    MostraDadosBancarios(static_cast<std::int64_t>(codigoFornecedor));
    // Still incomplete: the user cancelled, and the closing stops.
    if (PendenciaFormaPagamento(codigoFornecedor))
        erp::abortAction();
}
