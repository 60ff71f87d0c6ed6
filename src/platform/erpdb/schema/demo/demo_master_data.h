#pragma once
// The demo's master data: companies (one a branch of another) with logos, users with their
// rights, limits and employees, suppliers, materials, categories, currencies, delivery places,
// carriers, payment terms, accounts and cost objects with their rules, distribution tables,
// holidays, auto-texts and the purchase order notification process.

#include "platform/erpdb/schema/demo/demo_catalog.h"

#include <QStringList>

namespace erp::erpdb {
class Session;
}

namespace erp::erpdb::schema {

class DemoRandom;

// The demo users in credentials order: the buyer (may create orders and approve within a
// limit) first.
QStringList demoUserNames();

// Writes everything through the administrator session and returns what the orders are
// generated from. The users' logons (demoUserNames()) must exist already.
DemoCatalog writeDemoMasterData(Session& admin, TDateTime today, DemoRandom& random);

}  // namespace erp::erpdb::schema
