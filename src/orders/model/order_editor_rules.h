#pragma once
// The order editor's rules that need no window: which orders may be changed and what the
// close/reopen button offers, how long the justification counts, and when the installments
// agree with the order total. The texts are the messages the user sees.

#include <QString>

namespace orders {

// The close/reopen button for an order in this situation: its caption and whether it acts.
struct BotaoFecharReabrir {
    QString caption;
    bool enabled = false;
};
inline const QString kCaptionFechar = QStringLiteral("&Fechar");
inline const QString kCaptionReabrir = QStringLiteral("&Reabrir");

BotaoFecharReabrir botaoFecharReabrir(const QString& situacao);
// Only an order that may still be closed may be changed.
inline bool permiteAlteracao(const BotaoFecharReabrir& botao)
{
    return botao.caption == kCaptionFechar;
}
// The situations shown in red: the order waits for the buyer.
bool situacaoDestacada(const QString& situacao);

// The justification's length as the ERP counts it: each line followed by a two-character line
// break (CR LF), the last line included; an empty text counts 0. text holds the lines joined
// by line breaks; a break at the very end starts no further line.
int tamanhoJustificativa(const QString& texto);
// The least length a category that asks for a justification accepts.
inline constexpr int kTamanhoMinimoJustificativa = 10;

// The installments agree with the order when both totals, to the cent (halves away from
// zero), are equal.
bool parcelasConferem(double totalParcelas, double valorTotal);

// A payment condition whose rows add up to more than 100 % would leave a negative last
// installment (it takes what the others left of the total). Percentages count to 4 decimals,
// as their column holds them.
bool condicaoAcimaDeCemPorCento(double percentualTotal);
QString msgCondicaoAcimaDeCemPorCento(const QString& condicao, double percentualTotal);

// The save checks' messages.
QString msgParcelasDivergentes(double totalParcelas, double valorTotal);
inline const QString kMsgJustificativaObrigatoria = QStringLiteral(
    "ATENÇÃO! A Categoria da Compra solicita que seja informado uma justificativa com mais de 10 caracteres. "
    "Por favor verifique.");
inline const QString kMsgPrazoEntregaObrigatorio =
    QStringLiteral("ATENÇÃO! É obrigatório informar o Prazo Entrega. Por favor verifique");

}  // namespace orders
