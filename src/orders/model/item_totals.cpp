#include "item_totals.h"

#include "platform/core/rounding.h"

namespace orders {

ValoresItem calculaItem(const EntradaItem& e)
{
    ValoresItem v;
    v.bruto = erp::R2(e.quantidade * e.valorUnitario);
    if (e.tipoIpi == QLatin1String("P")) {
        v.percentualIpi = e.ipi;
        v.valorIpi = erp::R2(v.bruto * e.ipi / 100);
    } else {
        v.percentualIpi = v.bruto != 0 ? erp::R2(e.ipi / v.bruto * 100) : 0;
        v.valorIpi = e.ipi;
    }
    v.valorTotal = erp::R2(v.bruto + e.acrescimo - e.desconto);
    return v;
}

}  // namespace orders
