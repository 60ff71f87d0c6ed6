#pragma once
// The demo ERP database: schema, master data and `orders` purchase orders, deterministic for a
// seed and a creation day. Passwords are generated for the administrator, the demo users and
// the role; the caller writes them to the credentials file.
//
//   Credentials c = createDemoCredentials();
//   writeCredentialsFile(file, c);
//   createDemoDatabase(path, c, {.orders = 1000});

#include "platform/core/datetime.h"
#include "platform/erpdb/schema/credentials.h"
#include "platform/erpdb/schema/demo/demo_orders.h"

#include <optional>

namespace erp::erpdb {
class Database;
}

namespace erp::erpdb::schema {

inline constexpr const char* kDemoAdministrator = "ADMIN";

struct DemoOptions {
    std::int64_t orders = 200;
    quint64 seed = 1;
    std::optional<TDateTime> today{};  // the creation day; the machine's date when not given
};

// Passwords for every demo user (the buyer first), the administrator (last) and the role.
Credentials createDemoCredentials();

// Creates the database file; fails when it exists.
DemoOrderKeys createDemoDatabase(const QString& path, const Credentials& credentials,
                                 const DemoOptions& options);

// Fills a database that exists and has no ERP objects yet ("erpdb create PATH --demo"): the
// schema, the demo users with the passwords of `credentials`, the master data and the orders.
DemoOrderKeys populateDemoDatabase(Database& db, const Credentials& credentials,
                                   const DemoOptions& options);

}  // namespace erp::erpdb::schema
