#include "order_totals.h"

#include "platform/core/rounding.h"

namespace orders {

namespace {

bool percentual(const QString& tipo)
{
    return tipo == QLatin1String("P");
}

double paraCentavos(double x)
{
    return erp::roundHalfAwayFromZero(x, 2);
}

}  // namespace

double percentualDesconto(double base, const DescontosOrdem& d)
{
    if (d.desconto2 <= 0)
        return percentual(d.tipoDesconto) ? d.desconto : d.desconto * 100 / base;
    if (d.desconto <= 0)
        return d.desconto2;
    const double d1 = percentual(d.tipoDesconto) ? d.desconto / 100 * base : d.desconto;
    const double d2 = (base - d1) * d.desconto2 / 100;
    return (d1 + d2) * 100 / base;
}

double valorDesconto(double base, const DescontosOrdem& d)
{
    if (base == 0)
        return 0;
    return paraCentavos(base * percentualDesconto(base, d) / 100);
}

double valorAcrescimo(double base, const DescontosOrdem& d)
{
    if (!percentual(d.tipoAcrescimo))
        return d.acrescimos;
    return paraCentavos(d.acrescimos * base / 100);
}

}  // namespace orders
