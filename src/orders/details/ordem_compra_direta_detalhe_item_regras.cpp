// TF_OrdemCompraDiretaDetalheItem: showing, the application type, the read-only state, the
// material and the item's value, saving and closing.
#include "ordem_compra_direta_detalhe_item.h"

#include "framework/lookup/pesquisa_global_xe.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/item_distribuicao.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/item_compra.h"
#include "orders/model/item_guardado.h"
#include "orders/model/item_statements.h"
#include "orders/model/item_totals.h"
#include "platform/core/errors.h"
#include "platform/data/driver.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/dialog_service.h"

#include <QApplication>
#include <QGroupBox>
#include <QToolButton>

namespace {

erp::Field& campo(erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

void fundo(QWidget* w, bool editavel)
{
    QPalette p = w->palette();
    const QPalette padrao = QApplication::palette(w);
    p.setColor(QPalette::Base, editavel ? padrao.color(QPalette::Base) : padrao.color(QPalette::Button));
    w->setPalette(p);
}

const char* const kDerivadosMaterial[] = {"DESCRICAO_MATERIAL", "CODIGO_UNIDADE_MEDIDA", "ID_TIPO_MATERIAL_BRC",
                                          "DESCRICAO_TIPO_MATERIAL_BRC"};

}  // namespace

bool TF_OrdemCompraDiretaDetalheItem::aplicacaoDireta() const
{
    return campo(item(), "TIPO_APLICACAO").asString() == QLatin1String("A");
}

void TF_OrdemCompraDiretaDetalheItem::FormShow(QObject* Sender)
{
    FirstTabField = edtMaterial;
    TCF_DetailGridXE::FormShow(Sender);
    secaoDistribuicao->vNaoValidarDistribuicao = false;
    Q_TipoIpi->close();
    Q_TipoIpi->open();

    const QString aplicacao = ordemEditor_->ordem().fieldByName(QStringLiteral("APLICACAO")).asString();
    if (orders::aplicacaoCategoria(aplicacao) == orders::AplicacaoCategoria::Escolha) {
        rgAplicacao->setEnabled(true);
    } else {
        erp::Query& q = item();
        // Looking at an item of an order that may not be changed writes nothing.
        if (erp::isEditing(q.state()) && ordemEditor_->permiteAlteracao)
            campo(q, "TIPO_APLICACAO").setAsString(orders::tipoAplicacaoNovoItem(aplicacao));
        rgAplicacao->setEnabled(false);
    }
    AjustaTipoAplicacao();
    ConfiguraEdicao();
    salvamentoFalhouNoBanco_ = false;
    guardado_ = orders::leItemGuardado(erp::mainConnection(), campo(item(), "ID_ITEM_COMPRA").asInteger());
}

void TF_OrdemCompraDiretaDetalheItem::AjustaTipoAplicacao()
{
    const bool direta = rgAplicacao->itemIndex() == 1;
    secaoDistribuicao->AjustaTipoAplicacao(direta);
    setClientSize(width(), direta ? tamanhoOriginalTela : tamanhoOriginalTela - tamanhoOriginalGrupoDistribuicao);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_OrdemCompraDiretaDetalheItem::ConfiguraEdicao()
{
    const bool editavel = ordemEditor_->permiteAlteracao;
    if (!editavel)
        rgAplicacao->setEnabled(false);
    for (erp::DataEdit* e : {edtMaterial, edtQuantidade, edtValorUnitario, edtIPI, edtST, edtAcrescimo, edtDesconto}) {
        e->setReadOnly(!editavel);
        fundo(e, editavel);
    }
    cmbTipo->setReadOnly(!editavel);
    fundo(cmbTipo, editavel);
    for (QToolButton* b : {btnMaterial, B_Novo, B_Grava})
        b->setEnabled(editavel);
    secaoDistribuicao->ConfiguraEdicao(editavel);
}

void TF_OrdemCompraDiretaDetalheItem::rgAplicacaoExit(QObject*)
{
    AjustaTipoAplicacao();
}

void TF_OrdemCompraDiretaDetalheItem::CalculaTotalItem()
{
    erp::Query& q = item();
    if (!ordemEditor_->permiteAlteracao || !erp::isEditing(q.state()))
        return;
    orders::EntradaItem e;
    e.quantidade = campo(q, "QUANTIDADE").asFloat();
    e.valorUnitario = campo(q, "VALOR_UNITARIO").asFloat();
    e.tipoIpi = campo(q, "TIPO_IPI").asString();
    e.ipi = campo(q, "IPI").asFloat();
    e.acrescimo = campo(q, "ACRESCIMO_VALOR").asFloat();
    e.desconto = campo(q, "DESCONTO_VALOR").asFloat();
    const orders::ValoresItem v = orders::calculaItem(e);
    campo(q, "PERCENTUAL_IPI").setAsFloat(v.percentualIpi);
    campo(q, "VALOR_IPI").setAsFloat(v.valorIpi);
    campo(q, "VALOR_TOTAL").setAsFloat(v.valorTotal);
}

void TF_OrdemCompraDiretaDetalheItem::btnMaterialClick(QObject*)
{
    if (!btnMaterial->isEnabled())
        return;
    edtMaterial->setFocus();
    if (!F_PesquisaGlobalXE)
        throw erp::Error(QStringLiteral("F_PesquisaGlobalXE: the lookup dialog does not exist"));
    const erp::Variant escolhido = F_PesquisaGlobalXE->Open(orders::sqlPesquisaMaterial(aplicacaoDireta()), 1, 2, 1,
                                                            TF_PesquisaGlobalXE::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    campo(item(), "CODIGO_MATERIAL").setValue(escolhido);
    edtMaterialExit(btnMaterial);
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnMaterial->click();
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialExit(QObject*)
{
    erp::Query& q = item();
    if (!btnMaterial->isEnabled() || !erp::isEditing(q.state()))
        return;
    auto limpa = [&] {
        for (const char* nome : kDerivadosMaterial)
            campo(q, nome).clear();
    };
    if (campo(q, "CODIGO_MATERIAL").asFloat() == 0) {
        limpa();
        return;
    }
    const auto material = BuscaValores(orders::kTabelasMaterial, orders::kCamposMaterial,
                                       QStringLiteral("M.CODIGO_MATERIAL"), campo(q, "CODIGO_MATERIAL").value(),
                                       orders::condicaoMaterial(aplicacaoDireta()));
    if (!material) {
        erp::messageDlg(orders::kMsgMaterialNaoLocalizado, erp::MsgKind::Error, erp::MsgButtons::Ok);
        limpa();
        erp::abortAction();
    }
    for (std::size_t i = 0; i < std::size(kDerivadosMaterial); ++i)
        campo(q, kDerivadosMaterial[i]).setAsString(material->at(i).value);
}

bool TF_OrdemCompraDiretaDetalheItem::ValidaDistribuicao()
{
    return secaoDistribuicao->ValidaDistribuicao();
}

bool TF_OrdemCompraDiretaDetalheItem::FormCloseQuery()
{
    // After a save the database ended, the stored rows are those from before it (none for an
    // item never stored): a divergence read from them would speak of a save that did not
    // happen. The buyer only chooses whether to drop what he typed or stay and save again.
    if (secaoDistribuicao->podeFechar(salvamentoFalhouNoBanco_))
        return true;
    // The item cannot be completed as it stands (its distribution does not add up, and a refusal
    // of the item may keep it so): the buyer may still leave, dropping what was entered for it.
    if (erp::messageDlg(orders::kMsgDescartaItem, erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
        != erp::MsgResult::Yes)
        return false;
    descartaItem();
    return true;
}

void TF_OrdemCompraDiretaDetalheItem::descartaItem()
{
    // The item as stored and the order's total it gives go back together, or neither does.
    erp::Connection& conexao = erp::mainConnection();
    try {
        erp::Transaction unidade(conexao);
        orders::restauraItemGuardado(conexao, guardado_);
        ordemEditor_->gravaTotalNaTransacao();
        unidade.commit();
    } catch (...) {
        ordemEditor_->totalNaTransacaoEncerrado(false);
        throw;
    }
    ordemEditor_->totalNaTransacaoEncerrado(true);
    Cancela();
    secaoDistribuicao->Q_Distrib->cancelUpdates();
}

bool TF_OrdemCompraDiretaDetalheItem::permiteAlteracao() const
{
    return ordemEditor_->permiteAlteracao;
}

int TF_OrdemCompraDiretaDetalheItem::empresaOrdem() const
{
    return ordemEditor_->ordem().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

int TF_OrdemCompraDiretaDetalheItem::empresaSelecionada() const
{
    return ordemEditor_->browser()->qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

void TF_OrdemCompraDiretaDetalheItem::gravaNaMesmaTransacao()
{
    // A stock item saved from the window keeps no distribution. A deletion (the window is not
    // shown then) has moved the row away: it is not the item whose rows these would be.
    if (isVisible() && permiteAlteracao() && !aplicacaoDireta())
        secaoDistribuicao->excluiDistribuicao();
    ordemEditor_->gravaTotalNaTransacao();
    if (junto_)
        junto_();
}

void TF_OrdemCompraDiretaDetalheItem::transacaoEncerrada(bool gravado)
{
    if (gravado)
        salvamentoFalhouNoBanco_ = false;
    ordemEditor_->totalNaTransacaoEncerrado(gravado);
}

void TF_OrdemCompraDiretaDetalheItem::gravaItem(const std::function<void()>& junto)
{
    junto_ = junto;
    const struct Fim {
        std::function<void()>& junto;
        ~Fim() { junto = nullptr; }
    } fim{junto_};
    lembraFalhaNoBanco([this] { Grava(); });
    Altera();
}

void TF_OrdemCompraDiretaDetalheItem::lembraFalhaNoBanco(const std::function<void()>& gravacao)
{
    try {
        gravacao();
    } catch (const erp::DatabaseError&) {
        salvamentoFalhouNoBanco_ = true;
        throw;
    }
}

// The distribution is checked against the item total of what is typed in the focused field (a
// quantity just changed), not against the total before it.
void TF_OrdemCompraDiretaDetalheItem::B_GravaClick(QObject* Sender)
{
    ExecutaOnExit();
    if (ValidaDistribuicao())
        lembraFalhaNoBanco([&] { TCF_DetailGridXE::B_GravaClick(Sender); });
}

void TF_OrdemCompraDiretaDetalheItem::B_NovoClick(QObject* Sender)
{
    ExecutaOnExit();
    if (ValidaDistribuicao())
        lembraFalhaNoBanco([&] { TCF_DetailGridXE::B_NovoClick(Sender); });
}
