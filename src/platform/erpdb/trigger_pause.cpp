/*
 * Both constructors read the full list into paused_ before they switch anything off, and resume()
 * walks that list, picking the engine by whether db_ is set. For SQLite the list is the one
 * remaining copy of the dropped triggers, so it holds whole CREATE statements.
 */
#include "trigger_pause.h"

#include "server/pg_handle.h"
#include "sqlite_handle.h"

namespace erp::erpdb {

TriggerPause::TriggerPause(sqlite3* db) : db_(db)
{
    // Names serve only the drops and stay local. The inner scope finalizes the SELECT, so reading
    // sqlite_master is over before DROP TRIGGER changes it.
    std::vector<QByteArray> names;
    {
        StatementHandle st = prepare(db, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'");
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            paused_.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        }
    }
    for (const QByteArray& name : names) {
        QByteArray quoted = name;
        // Doubles embedded quotes: a"b is dropped as "a""b".
        quoted.replace('"', "\"\"");
        exec(db, ("DROP TRIGGER \"" + quoted + '"').constData());
    }
}

TriggerPause::TriggerPause(pg_conn* server) : server_(server)
{
    server::PgResult r = server::exec(server,
                                      "SELECT DISTINCT quote_ident(n.nspname) || '.' || quote_ident(c.relname)"
                                      "  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
                                      "  JOIN pg_namespace n ON n.oid = c.relnamespace"
                                      " WHERE NOT t.tgisinternal AND t.tgenabled <> 'D'");
    for (int k = 0; k < PQntuples(r.get()); ++k) paused_.emplace_back(PQgetvalue(r.get(), k, 0));
    for (const QByteArray& table : paused_) server::exec(server, "ALTER TABLE " + table + " DISABLE TRIGGER USER");
}

void TriggerPause::resume()
{
    for (const QByteArray& statement : paused_) {
        if (db_)
            exec(db_, statement.constData());
        else
            server::exec(server_, "ALTER TABLE " + statement + " ENABLE TRIGGER USER");
    }
    // A second resume() then finds nothing to do, instead of creating triggers that already exist.
    paused_.clear();
}

}  // namespace erp::erpdb
