/*
 * Answers the distribution's yes/no and which-case questions from plain values, without queries or
 * windows, so the section and its dialog can share them.
 */
#include "item_distribuicao_regras.h"

#include "platform/core/number_format.h"
#include "platform/core/rounding.h"

namespace orders::distribuicao {

double C(double x)
{
    return erp::roundCentsHalfEven(x);
}

bool ultrapassaRestante(double valor, double valorAntigo, double aDistribuir)
{
    // Rounding both sides keeps binary noise from refusing an exact fit: 1.1 - 0.8 gives
    // 0.30000000000000004, yet counts as 0.30 against 0.30 left.
    return C(valor - valorAntigo) > C(aDistribuir);
}

bool somaDivergente(double somaDistribuida, double valorTotal)
{
    return erp::floatToStr(somaDistribuida) != erp::floatToStr(valorTotal);
}

QString mensagemDivergencia(double valorTotal, const QString& valorDistribuidoFormatado)
{
    return QStringLiteral("Valor da distribuição divergente!") + QLatin1Char('\n') + QStringLiteral("Valor do Item: ")
           + erp::formatFloat(QStringLiteral("##,###,###,##0.00"), valorTotal)
           + QStringLiteral(" , Valor distribuido: ") + valorDistribuidoFormatado;
}

ModoConta modoConta(const QString& tipoAplicacao, int planoContasUnificado)
{
    if (tipoAplicacao != QLatin1String("E"))
        return ModoConta::Material;
    return planoContasUnificado != 0 ? ModoConta::Unificado : ModoConta::Funcionario;
}

ObjetoCustoDaConta objetoCustoDaConta(int possuiCentroCusto, int possuiObjetoCusto)
{
    // With a cost centre, one linked object gives Fixo; none or three give Livre.
    if (possuiCentroCusto == 1 && possuiObjetoCusto == 1)
        return ObjetoCustoDaConta::Fixo;
    if (possuiCentroCusto != 0)
        return ObjetoCustoDaConta::Livre;
    return ObjetoCustoDaConta::Nenhum;
}

}  // namespace orders::distribuicao
