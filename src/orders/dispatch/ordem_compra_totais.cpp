#include "ordem_compra_totais.h"

#include "platform/core/rounding.h"
#include "platform/data/query.h"

namespace orders::documento {

TotaisDocumento TotaisDocumento::daLinha(const erp::Query& r)
{
    auto centavos = [&r](const char* campo) { return erp::R2(r.fieldByName(QLatin1String(campo)).asFloat()); };
    TotaisDocumento t;
    t.subTotal = centavos("TOTAL_ITEM");
    t.frete = centavos("FRETE");
    t.ipi = centavos("TOTAL_IPI");
    t.st = centavos("TOTAL_ST");
    t.descontos = centavos("VALOR_DESCONTO");
    // An order whose amounts the database never computed took off, as far as is known, what
    // "Descontos:" says.
    if (!r.fieldByName(QStringLiteral("VALOR_DESCONTOS")).isNull())
        t.descontoCondicao = erp::R2(centavos("VALOR_DESCONTOS") - t.descontos);
    t.acrescimos = centavos("VALOR_ACRESCIMO");
    t.total = centavos("VALOR_ORDEM");
    return t;
}

}  // namespace orders::documento
