#pragma once
// The statements of the order editor: the five header lookups, the discount and addition type
// list, the payment conditions and installments of an order, and the goods-receipt divergences
// of an order. The texts are the ones the ERP's database expects; the editor only binds values.

#include <QString>
#include <QStringList>

namespace orders {

// Lookups handed to the lookup dialog: column 1 is the code, column 2 the default search.
QString sqlPesquisaFornecedor();
QString sqlPesquisaCategoria();
QString sqlPesquisaMoeda();
QString sqlPesquisaLocalEntrega();
QString sqlPesquisaTransportadora();

// Q_TipoAcrescimoDesconto: "P" "%" and "V" "$".
QStringList sqlTipoAcrescimoDesconto();

// Q_ListaCondicaoPagamento: the conditions of any supplier or of CODIGO_FORNECEDOR that have at
// least one row with an existing payment form.
QStringList sqlListaCondicaoPagamento();
// Q_CondicaoPagamento: the installments of the order ANO_ORDEM_COMPRA, numero_ordem_compra,
// with the term in days, the average term and the installments' total on every row.
QStringList sqlCondicaoPagamento();
inline const QString kTabelaPagamentoOrdem = QStringLiteral("TAURA_MAT.PAGAMENTO_ORDEM");
QStringList camposNaoGravadosCondicaoPagamento();
// Q_GeraParcelasPagamento: one block that replaces the installments of the order
// ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA by one per row of the condition
// ID_CONDICAO_PAGAMENTO_COMPRA: a share of VALOR_TOTAL (the last row takes the remainder) due
// DIAS after PREVISAO_ENTREGA (an advance: after the emission date), moved by the company's
// (CODIGO_EMPRESA) financial calendar. It does not commit.
QStringList sqlGeraParcelasPagamento();
// The condition ID_CONDICAO_PAGAMENTO_COMPRA: its DESCRICAO and the PERCENTUAL its rows add up to.
QStringList sqlPercentualCondicaoPagamento();

// Q_ItensOcorencias: the divergent items of the order's goods receipts (parameters
// ano_ordem_compra, numero_ordem_compra), with their texts decoded.
QStringList sqlItensOcorrencias();
// Q_Historico: the log of the order's occurrences, newest first.
QStringList sqlHistoricoOcorrencias();
// Q_HistoricoOrdem: what the database recorded of the order (ANO_ORDEM_COMPRA,
// NUMERO_ORDEM_COMPRA), its items, installments and distribution, newest first: when, who, from
// which workstation, what, which column, from and to.
QStringList sqlHistoricoOrdem();

}  // namespace orders
