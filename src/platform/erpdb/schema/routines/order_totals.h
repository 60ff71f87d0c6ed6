#pragma once
// The order-level discount and addition, computed from the items' value B (goods + IPI + ST):
// the order editor's totals and the database's value of an order
// (TAURA_MAT.PKG_ORDEM_COMPRA.VALOR_ORDEM, which the approval check reads) are this one rule.
// Pure arithmetic over plain values; amounts are in the order's currency, percentages in
// percent.

#include "platform/core/decimal.h"

#include <QString>

namespace erp::erpdb::schema {

// What the header says about discounts and additions. tipo "P" is a percentage, anything
// else an amount; desconto2 is the payment condition's discount, always a percentage.
struct DescontosOrdem {
    double desconto = 0;
    QString tipoDesconto = QStringLiteral("P");
    double desconto2 = 0;
    double acrescimos = 0;
    QString tipoAcrescimo = QStringLiteral("P");
};

// The commercial and the payment condition's discount as one percentage of base. The second
// applies to what remains after the first. base must not be 0 for an amount discount.
inline double percentualDesconto(double base, const DescontosOrdem& d)
{
    const bool percentual = d.tipoDesconto == QLatin1String("P");
    if (d.desconto2 <= 0)
        return percentual ? d.desconto : d.desconto * 100 / base;
    if (d.desconto <= 0)
        return d.desconto2;
    const double d1 = percentual ? d.desconto / 100 * base : d.desconto;
    const double d2 = (base - d1) * d.desconto2 / 100;
    return (d1 + d2) * 100 / base;
}

// The discount amount, to the cent (halves away from zero); 0 when base is 0.
inline double valorDesconto(double base, const DescontosOrdem& d)
{
    if (base == 0)
        return 0;
    // The same discounts as percentualDesconto, on the decimal values: the commercial one, then
    // the condition's on what remains, rounded once.
    const Decimal b = Decimal::fromDouble(base);
    const bool comCondicao = d.desconto2 > 0;
    const Decimal primeiro = comCondicao && d.desconto <= 0 ? Decimal()
                             : d.tipoDesconto == QLatin1String("P")
                                 ? b.times(Decimal::fromDouble(d.desconto)).shifted(-2)
                                 : Decimal::fromDouble(d.desconto);
    const Decimal segundo =
        comCondicao ? b.minus(primeiro).times(Decimal::fromDouble(d.desconto2)).shifted(-2) : Decimal();
    return primeiro.plus(segundo).roundedTo(2).toDouble();
}

// The addition: a percentage of base to the cent, or the amount as it is.
inline double valorAcrescimo(double base, const DescontosOrdem& d)
{
    if (d.tipoAcrescimo != QLatin1String("P"))
        return d.acrescimos;
    return Decimal::fromDouble(d.acrescimos).times(Decimal::fromDouble(base)).shifted(-2).roundedTo(2).toDouble();
}

// TOTAL_GERAL of the order's items result set: the items' goods value, IPI and ST, the
// freight, minus the discount plus the addition, to the cent.
inline double totalOrdem(double subtotal, double ipi, double st, double frete, const DescontosOrdem& d)
{
    const double base = subtotal + ipi + st;
    return Decimal::fromDouble(subtotal)
        .plus(Decimal::fromDouble(frete))
        .minus(Decimal::fromDouble(valorDesconto(base, d)))
        .plus(Decimal::fromDouble(valorAcrescimo(base, d)))
        .plus(Decimal::fromDouble(ipi))
        .plus(Decimal::fromDouble(st))
        .roundedTo(2)
        .toDouble();
}

}  // namespace erp::erpdb::schema
