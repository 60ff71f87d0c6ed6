#pragma once
// The order-level discount and addition, computed from the items' value B (goods + IPI + ST).
// Pure arithmetic: the order editor reads the order row and the item totals and passes them
// here; amounts are in the order's currency, percentages in percent.

#include <QString>

namespace orders {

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
double percentualDesconto(double base, const DescontosOrdem& d);
// The discount amount, to the cent (halves away from zero); 0 when base is 0.
double valorDesconto(double base, const DescontosOrdem& d);
// The addition: a percentage of base to the cent, or the amount as it is.
double valorAcrescimo(double base, const DescontosOrdem& d);

}  // namespace orders
