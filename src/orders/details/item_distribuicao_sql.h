#pragma once
// The statements of an item's cost distribution and of its entry dialog. Values that come from
// the user are always bound; the lookups, which the lookup dialog runs as whole texts, get only
// numbers the program read itself (the item's material, the order's company, an account key).

#include "item_distribuicao_regras.h"

#include <QString>

namespace orders::distribuicao {

inline constexpr const char* kTabelaDistribuicao = "TAURA_MAT.ITEM_COMPRA_CUSTO";
inline constexpr const char* kFormatoValor = "###,###,##0.00";

// Q_Distrib: the item's rows (:ID_ITEM_COMPRA) with the descriptions of cost object and account.
QString sqlDistrib();
// Q_DadosPrimeiroItemIncluido: the same columns, for the first stored row only.
QString sqlPrimeiroItemIncluido();
// Q_TotalDistrib: VALOR_DISTRIBUIDO and VALOR_A_DISTRIBUIR of the item as stored.
QString sqlTotalDistrib();
// The completeness check's stored sum: VALOR (rounded to cents) and VALOR_FORMATADO.
QString sqlSomaDistribuida();
// The rows of an item that goes to stock.
QString sqlExcluiDistribuicao();
// The block that fills the item's rows from a distribution table, then commits.
QString sqlGeraDistribuicao();
QString sqlPesquisaTabelaRateio();

// Q_ContaContabil: the rules of an account (:CODIGO_EMPENHO) for a company (:CODIGO_EMPRESA).
QString sqlContaContabil();
// The cost object (:codigo_objeto_custo) is active and allowed for the account
// (:codigo_conta_contabil).
QString sqlObjetoCustoPermitido();
// The account (:CODIGO_EMPENHO) is an active financial leaf account of the company (:empresa).
QString sqlContaFinanceira();
// The approval rule of the cost object (:codigo_objeto_custo) in the company (:empresa).
QString sqlAlcadaObjetoCusto();
// The rules of two cost objects (:codigo_objeto_custo_1, :codigo_objeto_custo_2) in the company
// (:empresa), one row per distinct rule.
QString sqlAlcadasDistintas();
QString sqlAtivarAlcadas();

// The entry dialog's account check in a mode: the pairs (DESCRICAO, CODIGO_EMPENHO) of the
// account :empenho (with :codigo_material in material mode, :empresa in the other two).
QString sqlValidaConta(ModoConta modo);
// The entry dialog's account lookup in a mode; the account code is the second column.
QString sqlPesquisaConta(ModoConta modo, qint64 codigoMaterial, qint64 empresa);
// The refusal of an account not valid in a mode.
QString mensagemContaInvalida(ModoConta modo);
// The cost objects of an account (its key in the chart), or every active one.
QString sqlPesquisaObjetoCustoDaConta(qint64 codigoContaContabil);
QString sqlPesquisaObjetoCusto();

}  // namespace orders::distribuicao
