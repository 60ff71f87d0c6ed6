/*
 * Derives from an order's situation, justification and totals what the editor offers and whether a
 * check passes, and builds the texts for failed checks. No state is kept between calls: the
 * situation picks the button, and permiteAlteracao then reads that button's caption.
 */
#include "order_editor_rules.h"

#include "order_rules.h"
#include "order_statements.h"
#include "platform/core/number_format.h"
#include "platform/core/rounding.h"

#include <QRegularExpression>
#include <QStringList>

namespace orders {

BotaoFecharReabrir botaoFecharReabrir(const QString& situacao)
{
    // Another situation, such as Aprovado, still gets the reopen caption but disabled, so
    // permiteAlteracao is false for it too.
    const bool enabled = situacao == kPendente || situacao == kLiberadoAprovacao
                         || situacao == kAguardandoRecebimento || situacao == kRecebimentoEmAtraso;
    return {situacao == kPendente ? kCaptionFechar : kCaptionReabrir, enabled};
}

bool situacaoDestacada(const QString& situacao)
{
    return situacao == kPendente || situacao == kReprovado;
}

int tamanhoJustificativa(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    // CR LF is tried before a lone CR; the other way round it would split twice and add an empty
    // line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas = texto.split(quebra);
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast();
    // The lines "abc" and "def" count 5 + 5 = 10, just reaching kTamanhoMinimoJustificativa.
    int tamanho = 0;
    for (const QString& linha : linhas)
        tamanho += static_cast<int>(linha.size()) + 2;
    return tamanho;
}

bool parcelasConferem(double totalParcelas, double valorTotal)
{
    return erp::roundHalfAwayFromZero(totalParcelas, 2) == erp::roundHalfAwayFromZero(valorTotal, 2);
}

QString msgParcelasDivergentes(double totalParcelas, double valorTotal)
{
    return QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ ")
           + erp::formatFloat(kFormatoValor, totalParcelas)
           + QStringLiteral(") está divergente do Valor Total da Compra(R$ ")
           + erp::formatFloat(kFormatoValor, valorTotal) + QStringLiteral("). Por favor verifique.");
}

bool condicaoAcimaDeCemPorCento(double percentualTotal)
{
    // Rounding first lets a sum with binary noise, such as 100.00000001, pass; 100.0001 is still
    // above the limit.
    return erp::roundHalfAwayFromZero(percentualTotal, 4) > 100;
}

QString msgCondicaoAcimaDeCemPorCento(const QString& condicao, double percentualTotal)
{
    return QStringLiteral("ATENÇÃO! As parcelas da Condição de Pagamento ") + condicao + QStringLiteral(" somam ")
           + erp::formatFloat(QStringLiteral("##0.00##"), percentualTotal)
           + QStringLiteral("%, mais do que 100%. As parcelas não foram geradas. Por favor verifique.");
}

}  // namespace orders
