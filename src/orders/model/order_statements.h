#pragma once
// The statements through which the module reads and writes purchase orders, and what each
// edited result set writes back: its key, the columns it never writes and its display formats.
// The texts are the ones the ERP's database expects; the windows only bind values to them.

#include <QString>
#include <QStringList>

namespace orders {

// MainTable of the order browser: every direct order of the view with the tick column and two
// composed texts. Parameters CODIGO_EMPRESA (0: every company), DATA_INICIAL, DATA_FINAL,
// ORIGEM ("C" company and period, "O" sales order), ID_ORDEM_VENDA (null or 0: any).
QStringList sqlOrdemCompraDireta();
// The same list ordered by one of its columns, ascending or descending, the newest order first
// among equal values; an empty name gives the list's own order. A name that is not a plain
// column name is refused.
QStringList sqlOrdemCompraDireta(const QString& campoOrdem, bool crescente);
// A statement's lines without the ordering of its outer level.
QStringList semOrdem(const QStringList& linhas);
// Over the rows of a list statement (its FROM, on a line of its own, and WHERE, over the view
// as V): QUANTIDADE, and the sums FRETE and VALOR_TOTAL. Its parameters are the list's.
QStringList sqlResumoOrdens(const QStringList& lista);
// The keys (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) of a list's orders that may be ticked: not
// in a situation that forbids it, an expected delivery after DATA_ZERO (the day count 0) and
// at least one item; with RECUSA, the RecusaGravacao code of the first save check a post of
// the row would fail (0 when none), and in the list's order. The list is over the view as V;
// its parameters are the list's and DATA_ZERO.
QStringList sqlOrdensElegiveis(const QStringList& lista);
// Where the browser's changes are written.
inline const QString kTabelaOrdemCompra = QStringLiteral("taura_mat.ordem_compra");
// The order's key in the table.
QStringList chaveOrdemCompra();
// The 16 columns of MainTable that exist only for reading and display.
QStringList camposNaoGravadosOrdemCompra();
// Money columns of MainTable, shown with kFormatoValor.
QStringList camposValorOrdemCompra();

inline const QString kFormatoValor = QStringLiteral("###,###,##0.00");
inline const QString kFormatoValorUnitario = QStringLiteral("###,###,##0.0000");

// The companies allowed to the connected user, with their mail settings and currency.
QStringList sqlEmpresas();
// The materials parameters of the company CODIGO_EMPRESA.
QStringList sqlParametros();
// One row when the pair ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA is taken.
QString sqlExisteOrdemCompra();
// One row when the order ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA has at least one item.
QString sqlPossuiItens();
// The situation (SITUACAO_COMPRA) of the order ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA as the
// database holds it now, when the order is approved or sent; no row otherwise.
QString sqlSituacaoAprovadaOuEnviada();

// Q_ItemCompra: the items of one order with the order totals repeated on every row.
// Parameters VALOR_FRETE, DESCONTO_COMERCIAL, ACRESCIMO_COMERCIAL (null counts 0),
// ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA.
QStringList sqlItemCompra();
inline const QString kTabelaItemCompra = QStringLiteral("TAURA_MAT.ITEM_COMPRA");
// An item is found by its order and material.
QStringList chaveItemCompra();
QStringList camposNaoGravadosItemCompra();
QStringList camposValorItemCompra();

}  // namespace orders
