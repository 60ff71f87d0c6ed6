#pragma once
// The totals block of the purchase order document, read from the order's last row of
// Q_Relatorio. The supplier invoices against it, so it has to add up on paper: every line is
// taken to the cent (a missing value counts as 0), and the total is the order's own total, the
// one its installments add up to and the order editor shows.
//
// "Descontos:" is the amount typed in for an amount discount ("V"), the amount the total took
// off otherwise. With an amount discount and a payment condition's discount the total took off
// more than the amount typed in (the condition's percentage of what remained): that part is a
// line of its own, so that the block still adds up.

namespace erp {
class Query;
}

namespace orders::documento {

struct TotaisDocumento {
    double subTotal = 0;
    double frete = 0;
    double ipi = 0;  // the items' IPI amounts
    double st = 0;
    double descontos = 0;
    double descontoCondicao = 0;  // what the total took off beyond "Descontos:"; 0 when nothing
    double acrescimos = 0;
    double total = 0;  // the order's VALOR_TOTAL

    static TotaisDocumento daLinha(const erp::Query& relatorio);
};

}  // namespace orders::documento
