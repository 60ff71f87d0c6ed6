/*
 * Decides, from plain values and without a window or a database, how an order is numbered, how
 * long its delivery takes and why it may not be ticked, sent or saved. A refusal is returned as a
 * message, and its absence means the action may go on.
 */
#include "order_rules.h"

#include <cmath>
#include <cstdint>

namespace orders {

// The casts drop any fraction and keep large numbers in plain digits; QString::number on a double
// would turn 1234567 into "1.23457e+06".
QString numeroOrdem(double ano, double numero)
{
    return QString::number(static_cast<std::int64_t>(ano)) + QLatin1Char('/')
        + QString::number(static_cast<std::int64_t>(numero));
}

int prazoEntrega(erp::TDateTime agora, erp::TDateTime previsaoEntrega)
{
    constexpr std::int64_t kMsPorDia = 86'400'000;
    // Rounding to whole milliseconds comes before the division, so a difference stored as
    // 9.9999999999 days still counts as 10. A true 2.5 days is 216,000,000 ms and gives 2. The
    // 64-bit type is needed because 32 bits overflow after about 24 days.
    const std::int64_t ms = std::llround(std::fabs(previsaoEntrega.days - agora.days) * double(kMsPorDia));
    return static_cast<int>(ms / kMsPorDia);
}

QString mensagemRecusaGravacao(RecusaGravacao recusa)
{
    switch (recusa) {
    case RecusaGravacao::Nenhuma:
        break;
    case RecusaGravacao::Categoria:
        return kMsgCategoriaObrigatoria;
    case RecusaGravacao::Emissao:
        return kMsgEmissaoObrigatoria;
    case RecusaGravacao::PrevisaoAntesDaEmissao:
        return kMsgPrevisaoAntesDaEmissao;
    case RecusaGravacao::LocalEntrega:
        return kMsgLocalEntregaNaoLocalizado;
    }
    return QString();
}

// sqlOrdensElegiveis excludes the same three situations in SQL, so change both together.
bool situacaoImpedeSelecao(const QString& situacao)
{
    return situacao == kPendente || situacao == kLiberadoAprovacao || situacao == kReprovado;
}

// A pending order with neither date nor items reports the missing items, the last test.
std::optional<QString> recusaSelecao(const SelecaoOrdem& ordem)
{
    // Each failing test replaces the message of the one before it.
    std::optional<QString> erro;
    if (situacaoImpedeSelecao(ordem.situacao))
        erro = kMsgSituacaoNaoPermitida.arg(ordem.situacao);
    if (ordem.previsaoEntrega <= 0)
        erro = kMsgPrevisaoObrigatoria;
    if (!ordem.possuiItens)
        erro = kMsgItensObrigatorios;
    return erro;
}

// Unlike recusaSelecao, this stops at the first failure; with nothing ticked, the focused order is
// not examined.
std::optional<QString> recusaEnvio(int quantidadeSelecionadas, const SelecaoOrdem& focada)
{
    if (quantidadeSelecionadas == 0)
        return kMsgSelecaoObrigatoria;
    if (focada.previsaoEntrega <= 0)
        return kMsgPrevisaoObrigatoria;
    if (!focada.possuiItens)
        return kMsgItensObrigatorios;
    return std::nullopt;
}

}  // namespace orders
