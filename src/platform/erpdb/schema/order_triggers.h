#pragma once
// The triggers that guard the orders on both engines, whoever writes them: an approval needs the
// session user's authority over what the order is worth; an approved or sent order and its rows
// can be neither deleted nor changed (but for the sending's marks, the delivery term, the
// reopening and the receipt); the rows' keys never move; and every insert, update and delete of
// an order, its items, installments and distribution is written to
// TAURA_MAT.HISTORICO_ORDEM_COMPRA. The checks are the routines of routines/order_guard.h; the
// triggers are the engine's own (native SQLite triggers on the embedded engine, PL/pgSQL on the
// server), made from the tables' columns as the schema has them, so that a new column is
// recorded without touching them.

namespace erp::erpdb {
class Session;
}

namespace erp::erpdb::schema {

// On the server the history's function runs as TAURA_HISTORICO, which may only add history rows
// (and read the items that name a distribution row's order); the checks run as the session's
// user and belong to TAURA_GUARDA, which holds nothing. Neither is anyone's logon or role, and
// neither is the ERP administrator, who owns the tables: Database::createCodeOwner makes them.
inline constexpr const char* kHistoryOwner = "TAURA_HISTORICO";
inline constexpr const char* kGuardOwner = "TAURA_GUARDA";

// Creates (or replaces, on the server) the triggers; the administrator's session, after the
// schema's tables and routines.
void installOrderTriggers(Session& admin);
// Drops them (the benchmark's baseline).
void removeOrderTriggers(Session& admin);
// Drops only those that keep approved and sent orders and the rows' keys as they are (the
// benchmark's measure of what they cost).
void removeFrozenOrderChecks(Session& admin);

}  // namespace erp::erpdb::schema
