/*
 * Opens SQLite connections, compiles statements and runs SQL text, turning a failing result code
 * into a thrown EngineError. prepare and exec pass their code to sqliteError, which reads the
 * message from the connection, so it has to run before another call there replaces that message.
 * openConnection words its own errors, then sets up the connection before handing it to the
 * caller.
 */
#include "sqlite_handle.h"

#include "settings.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace erp::erpdb {

EngineError sqliteError(sqlite3* db, int rc, SqlAction action)
{
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: TAURA_MAT.ORDEM_COMPRA.COL"
        const QString where = text.section(QLatin1String(": "), 1);
        // The table name itself holds a dot, so only the last one separates the column:
        // TAURA_MAT.ORDEM_COMPRA.COL gives table TAURA_MAT.ORDEM_COMPRA and column COL, quoted as
        // "TAURA_MAT"."ORDEM_COMPRA"."COL".
        const int dot = int(where.lastIndexOf(QLatin1Char('.')));
        const QString table = where.left(dot);
        const QString column = where.mid(dot + 1);
        QString quoted;
        for (const QString& part : table.split(QLatin1Char('.')))
            quoted += QLatin1Char('"') + part + QLatin1String("\".");
        quoted += QLatin1Char('"') + column + QLatin1Char('"');
        // A delete that sets a child's key to NULL (ON DELETE SET NULL) updates the child.
        if (action == SqlAction::Update || action == SqlAction::Delete)
            return EngineError(QStringLiteral("ORA-01407"),
                               QStringLiteral("cannot update (%1) to NULL").arg(quoted));
        return EngineError(QStringLiteral("ORA-01400"),
                           QStringLiteral("cannot insert NULL into (%1)").arg(quoted));
    }
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        return EngineError(QStringLiteral("ORA-00001"),
                           QStringLiteral("unique constraint violated (%1)")
                               .arg(text.section(QLatin1String(": "), 1)));
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) {
        // Only a caller that passes Delete gets the child-record error; the default action, Other,
        // falls through to the missing parent key.
        if (action == SqlAction::Delete)
            return EngineError(QStringLiteral("ORA-02292"),
                               QStringLiteral("integrity constraint violated - child record found"));
        return EngineError(QStringLiteral("ORA-02291"),
                           QStringLiteral("integrity constraint violated - parent key not found"));
    }
    if (ext == SQLITE_CONSTRAINT_CHECK)
        return EngineError(QStringLiteral("ORA-02290"), QStringLiteral("check constraint violated"));
    // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return EngineError(QStringLiteral("ORA-00054"),
                           QStringLiteral("resource busy: the database is locked by another session"));
    if ((rc & 0xff) == SQLITE_FULL)
        return EngineError(QStringLiteral("ORA-01653"), QStringLiteral("unable to extend table: %1").arg(text));
    // A routine's own error (raised through sqlite3_result_error) already carries its code.
    static const QRegularExpression ora(QStringLiteral("^(ORA-\\d{5}): (.*)$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // "ORA-01476: divisor is equal to zero" splits into the code ORA-01476 and the text after the
    // colon, which may span several lines. Other messages get an empty code below.
    const auto m = ora.match(text);
    if (m.hasMatch()) return EngineError(m.captured(1), m.captured(2));
    return EngineError(QString(), QStringLiteral("database error: %1").arg(text));
}

StatementHandle prepare(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused. With no tail
    // pointer, only the first statement in sql is compiled.
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr);
    StatementHandle h(st);
    if (rc != SQLITE_OK) throw sqliteError(db, rc);
    return h;
}

void exec(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Statements that ran before the failing one are not undone here.
    if (rc != SQLITE_OK) throw sqliteError(db, rc);
}

ConnectionHandle openConnection(const QString& path, bool create)
{
    if (!create && !QFileInfo::exists(path))
        throw EngineError(QStringLiteral("ORA-12154"),
                          QStringLiteral("TNS:could not resolve the connect identifier specified (no database file at %1)")
                              .arg(path));
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's lock on the connection, so two threads must never use it at the same
    // time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually returns a handle even when opening fails; owning it before the check closes
    // it on the throw.
    ConnectionHandle db(raw);
    if (rc != SQLITE_OK)
        throw EngineError(QStringLiteral("ORA-12154"),
                          QStringLiteral("cannot open the database file %1: %2")
                              .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), engineSettings().busyTimeoutMs);
    // The page cache (16 MB) also bounds the memory a sort uses before it spills to temporary
    // files: a month of a company's orders, sorted by the browser, stays in memory.
    exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA case_sensitive_like=ON;"
                   " PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16384;");
    return db;
}

}  // namespace erp::erpdb
