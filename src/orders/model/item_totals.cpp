#include "item_totals.h"

#include "platform/core/decimal.h"
#include "platform/core/rounding.h"

namespace orders {

namespace {

erp::Decimal decimal(double x)
{
    return erp::Decimal::fromDouble(x);
}

double centavos(const erp::Decimal& d)
{
    return d.roundedTo(2).toDouble();
}

}  // namespace

ValoresItem calculaItem(const EntradaItem& e)
{
    // Products on the decimal values: for a large item the binary product, cut to 15 digits,
    // can land on the wrong side of a half cent.
    ValoresItem v;
    v.bruto = centavos(decimal(e.quantidade).times(decimal(e.valorUnitario)));
    if (e.tipoIpi == QLatin1String("P")) {
        v.percentualIpi = e.ipi;
        v.valorIpi = centavos(decimal(v.bruto).times(decimal(e.ipi)).shifted(-2));
    } else {
        v.percentualIpi = v.bruto != 0 ? erp::R2(e.ipi / v.bruto * 100) : 0;
        v.valorIpi = e.ipi;
    }
    v.valorTotal = centavos(decimal(v.bruto).plus(decimal(e.acrescimo)).minus(decimal(e.desconto)));
    return v;
}

}  // namespace orders
