#pragma once
// The module's database is the embedded ERP database: its data-layer driver "Ora" and the ERP's
// routines live in this process, so the session registers them before its first connect.

namespace erp {

// Registers the driver "Ora" and the ERP's routines once per process; later calls do nothing.
void registerEmbeddedDatabase();

}  // namespace erp
