#pragma once
// Q_ItemCompra as the order editor uses it: the items of one order with the order totals on
// every row, written back to TAURA_MAT.ITEM_COMPRA as cached updates.

#include <QString>

namespace erp {
class Query;
}

namespace orders {

// Sets the statement, the update table, cached updates, the parameter types (all floats) and
// the after-open marking below.
void configuraItemCompra(erp::Query& q);
// After every open: the key, the columns never written, the display formats.
void marcaCamposItemCompra(erp::Query& q);
// Binds the order and its freight, discount and addition (null counts 0), then opens.
void abreItemCompra(erp::Query& q, double ano, double numero, double frete, double desconto, double acrescimo);

// What the order's category (its APLICACAO) lets an item be: the buyer's choice ("A"), stock only
// ("E", and an empty value), or direct application only (any other value). The item editor and
// the new item's defaults read it through here, so that both agree.
enum class AplicacaoCategoria { Escolha, Estoque, Direta };
AplicacaoCategoria aplicacaoCategoria(const QString& aplicacao);
// The TIPO_APLICACAO a new item gets: "E" for stock-only categories, "A" otherwise.
QString tipoAplicacaoNovoItem(const QString& aplicacao);

}  // namespace orders
