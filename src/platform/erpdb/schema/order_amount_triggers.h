#pragma once
// The order's discount and addition amounts (VALOR_DESCONTOS, VALOR_ACRESCIMOS), which the
// purchase order document prints, kept by the database on both engines whoever writes an order:
// whenever an order's total or its discount and addition terms are written, they are computed
// from its items as its total took them off and added (the items' value B = goods + IPI + ST;
// the commercial discount, then the payment condition's discount on what remains, rounded once
// to the cent; an addition as a percentage of B or an amount). An order without items keeps
// them as they were, as its total is then not computed either.

namespace erp::erpdb {
class Session;
}

namespace erp::erpdb::schema {

// Creates (or replaces, on the server) the trigger; the administrator's session, after the
// schema's tables.
void installOrderAmountTriggers(Session& admin);

}  // namespace erp::erpdb::schema
