#pragma once
// What must hold of the orders in a database whatever happened to the workstations that wrote
// them: each broken rule is one line naming the order. Read through an administrator session.
//   - an order with items stores the total its items, freight, discount and addition give;
//   - a direct-application item's cost distribution adds up to the item's value;
//   - an order is approved exactly when its items with a quantity are;
//   - an order of the e-mail sending (number from enviadasDesde on) marked sent has its e-mail
//     queued;
//   - every queued order e-mail has its PDF, belongs to an order marked sent, and is the only
//     one of its order (the kill campaign sends each order once);
//   - no order number is used twice.
// The installments and everything else "erpdb check" knows are its own business.

#include <QStringList>
#include <cstdint>

namespace erp::erpdb {
class Session;
}

namespace erp::test {

QStringList invariantesQuebradas(erpdb::Session& admin, std::int64_t enviadasDesde);

}  // namespace erp::test
