/*
 * Prepares the query of an order's items for editing and decides how an item may be applied. The
 * query is configured once, and each opening then binds one order and its totals; the marking of
 * fields hangs on the after-open event, so it is renewed without the caller's help.
 */
#include "item_compra.h"

#include "framework/global_form.h"
#include "order_statements.h"
#include "platform/data/query.h"

namespace orders {

void configuraItemCompra(erp::Query& q)
{
    q.setSql(sqlItemCompra());
    q.setUpdateTable(kTabelaItemCompra);
    q.setCachedUpdates(true);
    for (const char* name : {"VALOR_FRETE", "DESCONTO_COMERCIAL", "ACRESCIMO_COMERCIAL", "ANO_ORDEM_COMPRA",
                             "NUMERO_ORDEM_COMPRA"})
        q.paramByName(QString::fromLatin1(name)).setDataType(erp::ParamType::Float);
    // The handler captures nothing and works on the query it is given, so it does not depend on q
    // outliving this call.
    q.afterOpen = [](erp::Query& opened) { marcaCamposItemCompra(opened); };
}

void marcaCamposItemCompra(erp::Query& q)
{
    TCF_Global_FormXE::SetFlagKey(q, chaveItemCompra());
    TCF_Global_FormXE::SetFlagField(q, camposNaoGravadosItemCompra(), {});
    q.fieldByName(QStringLiteral("VALOR_UNITARIO")).setDisplayFormat(kFormatoValorUnitario);
    for (const QString& name : camposValorItemCompra())
        q.fieldByName(name).setDisplayFormat(kFormatoValor);
}

void abreItemCompra(erp::Query& q, double ano, double numero, double frete, double desconto, double acrescimo)
{
    // Closed first, so that the new values take effect with a fresh open and no row of the
    // previous order remains.
    q.close();
    q.paramByName(QStringLiteral("VALOR_FRETE")).setAsFloat(frete);
    q.paramByName(QStringLiteral("DESCONTO_COMERCIAL")).setAsFloat(desconto);
    q.paramByName(QStringLiteral("ACRESCIMO_COMERCIAL")).setAsFloat(acrescimo);
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(ano);
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(numero);
    q.open();
}

AplicacaoCategoria aplicacaoCategoria(const QString& aplicacao)
{
    // Blanks around the value are ignored but case is not: " A " is Escolha, while "a" falls
    // through to Direta.
    const QString valor = aplicacao.trimmed();
    if (valor == QLatin1String("A"))
        return AplicacaoCategoria::Escolha;
    if (valor.isEmpty() || valor == QLatin1String("E"))
        return AplicacaoCategoria::Estoque;
    return AplicacaoCategoria::Direta;
}

QString tipoAplicacaoNovoItem(const QString& aplicacao)
{
    // Escolha and Direta both start with "A"; under Escolha the buyer may still change it.
    return aplicacaoCategoria(aplicacao) == AplicacaoCategoria::Estoque ? QStringLiteral("E") : QStringLiteral("A");
}

}  // namespace orders
