// TF_OrdemCompraDiretaDetalhe: the items of the order and the order totals.
#include "ordem_compra_direta_detalhe.h"

#include "orders/model/item_compra.h"
#include "orders/model/order_totals.h"
#include "platform/data/query.h"

namespace {

double valor(const erp::Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asFloat();
}

}  // namespace

void TF_OrdemCompraDiretaDetalhe::AtualizaTotais()
{
    erp::Query& q = ordem();
    const double ano = valor(q, "ANO_ORDEM_COMPRA");
    const double numero = valor(q, "NUMERO_ORDEM_COMPRA");
    const double frete = valor(q, "FRETE");
    orders::abreItemCompra(*Q_ItemCompra, ano, numero, frete, 0, 0);
    // Without items there are no totals, and the order keeps the total it has.
    if (Q_ItemCompra->isEmpty())
        return;

    const double base = valor(*Q_ItemCompra, "VALOR_TOTAL_ITEM");
    orders::DescontosOrdem descontos;
    descontos.desconto = valor(q, "DESCONTO");
    descontos.tipoDesconto = q.fieldByName(QStringLiteral("TIPO_DESCONTO")).asString();
    descontos.desconto2 = valor(q, "DESCONTO2");
    descontos.acrescimos = valor(q, "ACRESCIMOS");
    descontos.tipoAcrescimo = q.fieldByName(QStringLiteral("TIPO_ACRESCIMO")).asString();
    orders::abreItemCompra(*Q_ItemCompra, ano, numero, frete, orders::valorDesconto(base, descontos),
                           orders::valorAcrescimo(base, descontos));

    if (permiteAlteracao && erp::isEditing(q.state()))
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(valor(*Q_ItemCompra, "TOTAL_GERAL"));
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
