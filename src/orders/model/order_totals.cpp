/*
 * Works out an order's discount and addition from the value of its items. The percentage form is
 * computed in plain doubles, while amounts derived from a percentage go through erp::Decimal, so
 * the products stay exact and the cent is rounded at the very end. The functions share no state.
 */
#include "order_totals.h"

#include "platform/core/decimal.h"

namespace orders {

namespace {

bool percentual(const QString& tipo)
{
    return tipo == QLatin1String("P");
}

erp::Decimal decimal(double x)
{
    return erp::Decimal::fromDouble(x);
}

double paraCentavos(const erp::Decimal& d)
{
    return d.roundedTo(2).toDouble();
}

}  // namespace

double percentualDesconto(double base, const DescontosOrdem& d)
{
    // Without a condition discount an amount turns into its share of base: 50 on 200 gives 25.
    if (d.desconto2 <= 0)
        return percentual(d.tipoDesconto) ? d.desconto : d.desconto * 100 / base;
    if (d.desconto <= 0)
        return d.desconto2;
    const double d1 = percentual(d.tipoDesconto) ? d.desconto / 100 * base : d.desconto;
    const double d2 = (base - d1) * d.desconto2 / 100;
    // On a base of 200 with 10 % and then 5 %, d1 is 20 and d2 is 5 % of 180, so the result is
    // 14.5 and not 15.
    return (d1 + d2) * 100 / base;
}

double valorDesconto(double base, const DescontosOrdem& d)
{
    if (base == 0)
        return 0;
    // The same discounts as percentualDesconto, on the decimal values: the commercial one, then
    // the condition's on what remains, rounded once.
    const erp::Decimal b = decimal(base);
    const bool comCondicao = d.desconto2 > 0;
    // Zero when only the condition's discount applies; shifted(-2) divides by 100 without leaving
    // the decimal digits.
    const erp::Decimal primeiro = comCondicao && d.desconto <= 0 ? erp::Decimal()
                                  : percentual(d.tipoDesconto)   ? b.times(decimal(d.desconto)).shifted(-2)
                                                                 : decimal(d.desconto);
    const erp::Decimal segundo = comCondicao ? b.minus(primeiro).times(decimal(d.desconto2)).shifted(-2) : erp::Decimal();
    return paraCentavos(primeiro.plus(segundo));
}

double valorAcrescimo(double base, const DescontosOrdem& d)
{
    if (!percentual(d.tipoAcrescimo))
        return d.acrescimos;
    return paraCentavos(decimal(d.acrescimos).times(decimal(base)).shifted(-2));
}

}  // namespace orders
