#pragma once
// The rules of a purchase order that need no window: its document number, the delivery term,
// the situations, and when an order may be ticked for sending or sent. The browser calls them;
// the texts are the messages the user sees.

#include "platform/core/datetime.h"

#include <QString>
#include <optional>

namespace orders {

// Situation texts that the order view derives.
inline const QString kPendente = QStringLiteral("Pendente");
inline const QString kLiberadoAprovacao = QStringLiteral("Liberado Aprovação");
inline const QString kAprovado = QStringLiteral("Aprovado");
inline const QString kReprovado = QStringLiteral("Reprovado");
inline const QString kAguardandoRecebimento = QStringLiteral("Aguardando Recebimento");
inline const QString kRecebimentoEmAtraso = QStringLiteral("Recebimento em Atraso");

// The order sequence: numbers for every year come from it.
inline const QString kSequenciaOrdemCompra = QStringLiteral("TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA");

// The document number: the year, "/", the number, both whole ("2025/57").
QString numeroOrdem(double ano, double numero);

// Whole days between now and the expected delivery, without sign: the absolute difference in
// milliseconds divided by a day's and truncated. A date in the past gives a positive term too.
int prazoEntrega(erp::TDateTime agora, erp::TDateTime previsaoEntrega);

// What the tick and send checks look at in one order. previsaoEntrega is the day count (null
// as 0); 0 or earlier is no date.
struct SelecaoOrdem {
    QString situacao;
    double previsaoEntrega = 0;
    bool possuiItens = false;
};

inline const QString kMsgSituacaoNaoPermitida = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação %1. Por favor verifique!");
inline const QString kMsgPrevisaoObrigatoria = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem de Compra. Por favor verifique.");
inline const QString kMsgItensObrigatorios = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. Por favor verifique.");
inline const QString kMsgSelecaoObrigatoria = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É obrigatório é necessário Selecionar uma Ordem de Compra. Por favor verifique.");
// An approved or sent order binds the company to its supplier: it is not deleted. %1 the
// document number, %2 the situation.
inline const QString kMsgExclusaoNaoPermitida =
    QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra %1 está na situação %2 e não pode ser excluída.");

// The save checks of a row of the order list, in the order they run (workflow orders skip
// them); the first that fails refuses the post. The numbers are the codes the statement of the
// bulk selection gives (sqlOrdensElegiveis).
enum class RecusaGravacao { Nenhuma = 0, Categoria = 1, Emissao = 2, PrevisaoAntesDaEmissao = 3, LocalEntrega = 4 };
inline const QString kMsgCategoriaObrigatoria =
    QStringLiteral("ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique.");
inline const QString kMsgEmissaoObrigatoria =
    QStringLiteral("ATENÇÃO! Data de Emissão precisa estar preenchida. Por favor verifique.");
inline const QString kMsgPrevisaoAntesDaEmissao = QStringLiteral(
    "ATENÇÃO! Data de Previsão de Entrega precisa ser maior ou igual a Data de Emissão. Por favor verifique.");
inline const QString kMsgLocalEntregaNaoLocalizado =
    QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique.");
// The message of a failed save check; empty for Nenhuma.
QString mensagemRecusaGravacao(RecusaGravacao recusa);

// True for the situations in which an order may not be ticked.
bool situacaoImpedeSelecao(const QString& situacao);

// The tick check: every test runs, in order (situation, expected delivery, items), and the
// last failing one gives the message. None when the order may be ticked.
std::optional<QString> recusaSelecao(const SelecaoOrdem& ordem);
// The same tests without a message: the order may be ticked.
inline bool elegivel(const SelecaoOrdem& ordem)
{
    return !recusaSelecao(ordem).has_value();
}

// The send check on the focused order, after the count of ticked orders: the first failing
// test gives the message. The situation is not tested here.
std::optional<QString> recusaEnvio(int quantidadeSelecionadas, const SelecaoOrdem& focada);

}  // namespace orders
