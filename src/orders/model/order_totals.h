#pragma once
// The order-level discount and addition. The database's triggers compute an order's value by
// the same rule (the approval check reads it), so the rule lives with them and the order
// editor uses it from there under the module's names.

#include "platform/erpdb/schema/routines/order_totals.h"

namespace orders {

using erp::erpdb::schema::DescontosOrdem;
using erp::erpdb::schema::percentualDesconto;
using erp::erpdb::schema::valorAcrescimo;
using erp::erpdb::schema::valorDesconto;

}  // namespace orders
