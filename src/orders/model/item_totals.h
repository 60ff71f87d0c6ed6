#pragma once
// The value of one order item from what the buyer enters: gross value, IPI as a percentage or
// an amount (both kept), and the item total (goods value plus addition minus discount; IPI and
// ST are added by the order totals). Amounts in the order's currency, to the cent.

#include <QString>

namespace orders {

struct EntradaItem {
    double quantidade = 0;
    double valorUnitario = 0;
    QString tipoIpi = QStringLiteral("P");  // "P" ipi is a percentage, anything else an amount
    double ipi = 0;
    double acrescimo = 0;
    double desconto = 0;
};

struct ValoresItem {
    double bruto = 0;          // quantity x unit value, to the cent
    double percentualIpi = 0;
    double valorIpi = 0;
    double valorTotal = 0;     // bruto + addition - discount, to the cent
};

// An IPI amount on a gross value of 0 has no percentage: it is 0 then.
ValoresItem calculaItem(const EntradaItem& e);

}  // namespace orders
