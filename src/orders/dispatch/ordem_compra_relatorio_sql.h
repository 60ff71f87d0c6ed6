#pragma once
// The statements of the purchase order document: the main query Q_Relatorio (one row per
// approved item of the orders of a key list) and the queries each order and item reads.

#include <QStringList>

namespace orders::documento {

// Parameters CHAVE (key list 1 or 2), NUMERO (an order number, 0 for every number of the
// list) and ANO.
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
