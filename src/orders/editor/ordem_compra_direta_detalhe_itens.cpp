// TF_OrdemCompraDiretaDetalhe: the items of the order and the order totals.
#include "ordem_compra_direta_detalhe.h"

#include "module/helpers.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/item_distribuicao.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "orders/model/item_compra.h"
#include "orders/model/order_totals.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QToolButton>

namespace {

double valor(const erp::Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asFloat();
}

}  // namespace

bool TF_OrdemCompraDiretaDetalhe::abreTotais(erp::Query& itens)
{
    const erp::Query& q = ordem();
    const double ano = valor(q, "ANO_ORDEM_COMPRA");
    const double numero = valor(q, "NUMERO_ORDEM_COMPRA");
    const double frete = valor(q, "FRETE");
    orders::abreItemCompra(itens, ano, numero, frete, 0, 0);
    if (itens.isEmpty())
        return false;

    const double base = valor(itens, "VALOR_TOTAL_ITEM");
    orders::DescontosOrdem descontos;
    descontos.desconto = valor(q, "DESCONTO");
    descontos.tipoDesconto = q.fieldByName(QStringLiteral("TIPO_DESCONTO")).asString();
    descontos.desconto2 = valor(q, "DESCONTO2");
    descontos.acrescimos = valor(q, "ACRESCIMOS");
    descontos.tipoAcrescimo = q.fieldByName(QStringLiteral("TIPO_ACRESCIMO")).asString();
    orders::abreItemCompra(itens, ano, numero, frete, orders::valorDesconto(base, descontos),
                           orders::valorAcrescimo(base, descontos));
    return true;
}

void TF_OrdemCompraDiretaDetalhe::AtualizaTotais()
{
    erp::Query& q = ordem();
    // Without items there are no totals, and the order keeps the total it has.
    if (!abreTotais(*Q_ItemCompra))
        return;
    if (permiteAlteracao && erp::isEditing(q.state()))
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(valor(*Q_ItemCompra, "TOTAL_GERAL"));
}

void TF_OrdemCompraDiretaDetalhe::gravaTotalNaTransacao()
{
    erp::Query& q = ordem();
    if (!permiteAlteracao || !erp::isEditing(q.state()))
        return;
    // A query of its own: the items' query is the item editor's, in the middle of its save.
    erp::Query itens(q.connection());
    orders::configuraItemCompra(itens);
    if (abreTotais(itens))
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(valor(itens, "TOTAL_GERAL"));
    q.post();
    q.applyUpdates();
}

void TF_OrdemCompraDiretaDetalhe::totalNaTransacaoEncerrado(bool gravado)
{
    erp::Query& q = ordem();
    if (gravado && !erp::isEditing(q.state()))
        q.commitUpdates();
    if (permiteAlteracao && !erp::isEditing(q.state()))
        Altera();
}

void TF_OrdemCompraDiretaDetalhe::edtDescontoExit(QObject*)
{
    AtualizaTotais();
}

void TF_OrdemCompraDiretaDetalhe::edtAcrescimoExit(QObject*)
{
    AtualizaTotais();
}

void TF_OrdemCompraDiretaDetalhe::cmbTipoDescontoExit(QObject*)
{
    AtualizaTotais();
}

void TF_OrdemCompraDiretaDetalhe::cmbTipoAcrescimoExit(QObject*)
{
    AtualizaTotais();
}

void TF_OrdemCompraDiretaDetalhe::acaoItem(const std::function<void()>& acao)
{
    try {
        // The items refer to the order: it is stored before its first item. An order that may
        // not be changed is only looked at, never written.
        if (permiteAlteracao && erp::isEditing(ordem().state()))
            gravaOrdem();
        acao();
    } catch (...) {
        AtualizaTotais();
        throw;
    }
    AtualizaTotais();
    if (permiteAlteracao)
        gravaTotal();
}

void TF_OrdemCompraDiretaDetalhe::gravaTotal()
{
    // The action stored the items; the order's total that follows them is stored too, or
    // leaving the window now ("Sair" cancels the order row) would keep a total the stored items
    // no longer add up to.
    erp::Query& q = ordem();
    if (!erp::isEditing(q.state()))
        return;
    const erp::Field& total = q.fieldByName(QStringLiteral("VALOR_TOTAL"));
    const erp::Variant gravado = total.oldValue();
    if (!gravado.isNull() && !total.isNull() && gravado.toDouble() == total.asFloat())
        return;
    gravaOrdem();
}

void TF_OrdemCompraDiretaDetalhe::B_AdicionaClick(QObject*)
{
    if (!B_Adiciona->isEnabled())
        return;
    acaoItem([this] { detalheItem_->NovoRegistro(*Q_ItemCompra); });
}

void TF_OrdemCompraDiretaDetalhe::B_AlteraClick(QObject*)
{
    if (!B_Altera->isEnabled())
        return;
    acaoItem([this] { detalheItem_->AlteraRegistro(*Q_ItemCompra); });
}

void TF_OrdemCompraDiretaDetalhe::B_ExcluiClick(QObject*)
{
    if (!B_Exclui->isEnabled())
        return;
    acaoItem([this] { detalheItem_->ExcluiRegistro(*Q_ItemCompra, true, 0); });
}

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterOpen(erp::Query& DataSet)
{
    orders::marcaCamposItemCompra(DataSet);
    const erp::Query& parametros = *browser_->Q_Parametros;
    const bool rastreabilidade =
        parametros.active() && parametros.fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger() == 1;
    const int rastreados =
        rastreabilidade && !DataSet.isEmpty() ? static_cast<int>(valor(DataSet, "ITENS_BRC_RASTREADO")) : 0;
    imgBRCFOOD->setVisible(rastreados > 0);
}

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterInsert(erp::Query& DataSet)
{
    erp::Query& q = DataSet;
    erp::Query& o = ordem();
    detalheItem_->secaoDistribuicao->vNaoValidarDistribuicao = false;
    q.fieldByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(ProximoSequencial(QStringLiteral("TAURA_MAT.SQ_ITEM_COMPRA")));
    q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(o.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value());
    q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setValue(o.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value());
    q.fieldByName(QStringLiteral("TIPO_IPI")).setAsString(QStringLiteral("P"));
    q.fieldByName(QStringLiteral("TIPO_APLICACAO"))
        .setAsString(orders::tipoAplicacaoNovoItem(o.fieldByName(QStringLiteral("APLICACAO")).asString()));
    for (const char* nome : {"DESCONTO_PERCENTUAL", "DESCONTO_VALOR", "ACRESCIMO_PERCENTUAL", "ACRESCIMO_VALOR",
                             "DESCONTO_PROMOCIONAL", "DESCONTO_OUTROS", "QUANTIDADE_GERADA", "VALOR_ICMS_ST",
                             "PERCENTUAL_IPI", "VALOR_IPI", "IPI"})
        q.fieldByName(QString::fromLatin1(nome)).setAsFloat(0);
    // The totals panel follows the current row, and every stored row carries the order's totals:
    // the new row takes them over while it is entered, so the panel keeps showing them. These
    // columns are never written.
    if (q.recordCount() > 1) {
        const int outra = q.recNo() == 1 ? 1 : 0;
        for (const char* nome : {"SUBTOTAL", "TOTAL_FRETE", "TOTAL_DESCONTO", "TOTAL_ACRESCIMO", "TOTAL_IPI", "TOTAL_ST",
                                 "TOTAL_GERAL", "VALOR_TOTAL_ITEM"}) {
            erp::Field& f = q.fieldByName(QString::fromLatin1(nome));
            f.setValue(q.rowValue(outra, f.index()));
        }
    }
}
