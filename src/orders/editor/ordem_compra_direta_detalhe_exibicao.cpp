// TF_OrdemCompraDiretaDetalhe: showing an order, its situation, which inputs may be changed,
// the redispatch box and the change of tab.
#include "ordem_compra_direta_detalhe.h"

#include "orders/browser/ordem_compra_direta.h"
#include "orders/model/order_editor_rules.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/data_check_box.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"

#include <QApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Writable inputs have the window's normal background, read-only ones the button face.
void fundo(QWidget* w, bool editavel)
{
    // Starting from the widget's own palette keeps its other colours; only the Base role is
    // replaced.
    QPalette p = w->palette();
    // The application's default palette for this kind of widget is the source of both colours, so
    // a field already greyed gets its normal background back when the order becomes editable
    // again.
    const QPalette padrao = QApplication::palette(w);
    p.setColor(QPalette::Base, editavel ? padrao.color(QPalette::Base) : padrao.color(QPalette::Button));
    w->setPalette(p);
}

}  // namespace

void TF_OrdemCompraDiretaDetalhe::FormShow(QObject* Sender)
{
    FirstTabField = edtFornecedor;
    // Installments due from an order shown before went with it.
    geraParcelasAoGravar_ = false;
    TCF_DetailGridXE::FormShow(Sender);

    erp::Query& parametros = *browser_->Q_Parametros;
    parametros.close();
    parametros.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(browser_->qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    parametros.open();

    {
        // Choosing the tab here is no change of tab by the user.
        const QSignalBlocker semEvento(PageControl1);
        PageControl1->setCurrentWidget(tabItensComprados);
    }
    // The totals below write the order's total only when this order may be changed: its own
    // situation decides, not the one of the order shown before it.
    permiteAlteracao = orders::permiteAlteracao(
        orders::botaoFecharReabrir(ordem().fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString()));
    AtualizaTotais();
    AbreCondicoesPagamento();

    erp::Query& q = ordem();
    const bool ordemVenda = q.fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("O");
    lblOrdemVenda->setVisible(ordemVenda);
    txtOrdemVenda->setVisible(ordemVenda);
    condicaoPagamentoCompraOld = q.fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).asFloat();
    CorSituacao();

    try {
        edtCategoriaExit(this);
    } catch (const erp::Abort&) {
        // The refusal ends the showing, but the order's read-only state must still follow
        // its situation: an approved order would otherwise stay writable.
        preparaSituacao();
        throw;
    }
    preparaSituacao();
}

// The button and permiteAlteracao come from the same BotaoFecharReabrir, so what the button offers
// and what the inputs allow cannot disagree.
void TF_OrdemCompraDiretaDetalhe::preparaSituacao()
{
    Q_TipoAcrescimoDesconto->close();
    Q_TipoAcrescimoDesconto->open();

    const orders::BotaoFecharReabrir botao =
        orders::botaoFecharReabrir(ordem().fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString());
    B_FecharReabrir->setEnabled(botao.enabled);
    B_FecharReabrir->setText(botao.caption);
    permiteAlteracao = orders::permiteAlteracao(botao);
    HabilitaEdicao();

    const bool console =
        browser_->Q_Parametros->fieldByName(QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA")).asInteger() == 1;
    PageControl1->setTabVisible(PageControl1->indexOf(tabOcorrenciasDivergencias), console);
}

// Reads the situation from the row in memory, so it must be called again after SITUACAO_COMPRA
// changes, as closing and reopening do.
void TF_OrdemCompraDiretaDetalhe::CorSituacao()
{
    const bool destaque =
        orders::situacaoDestacada(ordem().fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString());
    QPalette p = txtSituacao->palette();
    p.setColor(QPalette::WindowText, destaque ? QColor(Qt::red) : QColor(0, 0, 0x80));
    txtSituacao->setPalette(p);
}

// Applies permiteAlteracao without working it out: callers set the flag first. B_FecharReabrir is
// left alone here, since a closed order must still offer its reopening.
void TF_OrdemCompraDiretaDetalhe::HabilitaEdicao()
{
    const bool editavel = permiteAlteracao;
    for (erp::DataEdit* e : {edtFornecedor, edtCategoria, edtMoeda, edtAcrescimo, edtDesconto, edtLocalEntrega,
                             edtTransportadora, edtValorFrete}) {
        e->setReadOnly(!editavel);
        fundo(e, editavel);
    }
    for (erp::DataDateEdit* d : {edtEmissao, edtFaturamento, edtPrevisaoEntrega}) {
        d->setReadOnly(!editavel);
        fundo(d, editavel);
    }
    for (erp::DataLookupComboBox* c : {cmbPrazoPagamento, cmbTipoAcrescimo, cmbTipoDesconto}) {
        c->setReadOnly(!editavel);
        fundo(c, editavel);
    }
    rgFretePorConta->setReadOnly(!editavel);
    rgFretePorConta->setEnabled(editavel);
    edtJustificativa->setReadOnly(!editavel);
    fundo(edtJustificativa, editavel);

    for (QToolButton* b : {btnFornecedor, btnCategoria, btnMoeda, btnGeraParcelas, btnAlteraParcela, btnLocalEntrega,
                           btnTransportadora, B_Adiciona, B_Exclui})
        b->setEnabled(editavel);
    DBCkB_Redespacho->setEnabled(editavel);
    cxGridParcelas->setReadOnly(!editavel);
}

// Visibility follows the box's present state, not the click itself, so running this twice gives
// the same result.
void TF_OrdemCompraDiretaDetalhe::DBCkB_RedespachoClick(QObject*)
{
    DBT_Destino->setVisible(false);
    Destino->setVisible(false);
    if (DBCkB_Redespacho->isChecked()) {
        DBT_Destino->setVisible(true);
        Destino->setVisible(true);
    }
}

// Each of these tabs is refreshed whenever it becomes current; other tabs need nothing.
// AtualizaTotais can also write the order's total, subject to permiteAlteracao.
void TF_OrdemCompraDiretaDetalhe::PageControl1Change(QObject*)
{
    QWidget* atual = PageControl1->currentWidget();
    if (atual == tabItensComprados)
        AtualizaTotais();
    else if (atual == tabOcorrenciasDivergencias)
        abreDivergencias();
    else if (atual == tabHistorico)
        abreHistorico();
}
