#pragma once
// The integrity check of an ERP database ("erpdb check"): it lists every fault found, or none.
//   - every foreign key of the schema, and the order's references that carry none (supplier,
//     currency, delivery place, carrier, payment condition: 0 or null mean none);
//   - every value fits its column's size (texts their length, numbers their precision);
//   - the installments of every order that has some, and of every closed order, add up to its
//     total (to the cent);
//   - every order e-mail of the notification queue has its document attached, and belongs to
//     an order marked as sent when that order is approved;
//   - every sequence stands above the highest key drawn from it.

#include <QStringList>

namespace erp::erpdb {
class Session;
}

namespace erp::erpdb::schema {

// Runs in an administrator session; reads only (a sequence's value is peeked inside a
// transaction that is rolled back).
QStringList checkIntegrity(Session& admin);

}  // namespace erp::erpdb::schema
