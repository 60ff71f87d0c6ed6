#pragma once
// TriggerPause: the tables' triggers off while a bulk load writes rows that are history already
// (the demo's orders, a test's starting rows): no history is written for them and no check runs.
// It works inside the loader's own transaction, through the engine's own DDL, which ordinary
// sessions cannot send (the dialect has no trigger statement; on the server the module's role
// owns no table):
// - SQLite: the triggers are dropped and created again from their stored text by resume();
// - the server: the tables' own triggers are disabled and enabled again by resume().
// resume() belongs before the commit. Without it (an error), the rollback brings the triggers
// back, so the destructor does nothing.
//
//   exec(db, "BEGIN IMMEDIATE");
//   TriggerPause pause(db);
//   ... inserts ...
//   pause.resume();
//   exec(db, "COMMIT");

#include <QByteArray>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace erp::erpdb {

class TriggerPause {
public:
    explicit TriggerPause(sqlite3* db);
    explicit TriggerPause(pg_conn* server);
    TriggerPause(const TriggerPause&) = delete;
    TriggerPause& operator=(const TriggerPause&) = delete;

    void resume();

private:
    sqlite3* db_ = nullptr;
    pg_conn* server_ = nullptr;
    // SQLite: each trigger's CREATE statement; the server: each table's quoted name.
    std::vector<QByteArray> paused_;
};

}  // namespace erp::erpdb
