#pragma once
// The statements of the purchase order document: the main query Q_Relatorio (one row per
// approved item of the orders of a key list) and the queries each order and item reads.

#include <QStringList>

namespace orders::documento {

// Parameters CHAVE (key list 1 or 2), NUMERO (an order number, 0 for every number of the
// list) and ANO. Its amounts are those the order's total is made of, so that the totals block
// adds up to it: an item's IPI is the amount the item keeps (VALOR_IPI), the order's IPI the
// sum of its items'. The discount is the amount typed in for an amount discount ("V"), else the
// amount the order took off (VALOR_DESCONTOS, which the database keeps); VALOR_DESCONTOS comes
// as well, for what the total took off beyond an amount typed in.
QStringList sqlRelatorio();
// Parameters ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, MATERIAL.
QStringList sqlSolicitacao();
// Parameters formato_condicao_pagamento, ano_ordem_compra, numero_ordem_compra.
QStringList sqlPagamentoCompra();
// Parameters empresa, numero, ano.
QStringList sqlCondicaoFE();
// Parameter empresa.
QStringList sqlCondicaoF();
// Parameters ano, numero.
QStringList sqlObs();

}  // namespace orders::documento
