/*
 * Reads and writes the engine's bookkeeping tables with short one-shot SQL statements on a
 * borrowed connection. Each method builds a Stmt, which prepares the text and binds its values,
 * then steps it and copies the columns out; a SQLite failure while stepping becomes an exception.
 * Nothing is cached here, so a read sees what the connection sees at that moment. No method opens
 * a transaction: a caller that needs several calls to succeed or fail together must wrap them.
 * Changes of objects and grants also raise a version counter kept among the settings.
 */
#include "catalog.h"

#include "sqlite_handle.h"

#include <QVariant>

namespace erp::erpdb {
namespace {

// One catalog statement with positional values; QVariant keeps this file free of Variant rules
// (the catalog stores only texts, integers and blobs).
class Stmt {
public:
    // Values go to the question marks in the order given, so their order must follow the SQL text.
    // A value used twice in the text is passed twice.
    Stmt(sqlite3* db, const char* sql, std::initializer_list<QVariant> values)
        : db_(db), st_(prepare(db, QByteArray(sql)))
    {
        // SQLite numbers its parameters from 1, while the column readers below count from 0.
        int k = 1;
        for (const QVariant& v : values) {
            switch (v.typeId()) {
            // An invalid QVariant, one made without a value, stands for NULL.
            case QMetaType::UnknownType: sqlite3_bind_null(st_.get(), k); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool: sqlite3_bind_int64(st_.get(), k, v.toLongLong()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once; b is gone at the end of
                // this case, before the statement is stepped.
                sqlite3_bind_blob(st_.get(), k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st_.get(), k, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
            ++k;
        }
    }
    // True means a row is ready to read, false that the statement has finished. Any other result
    // throws, so callers need not check codes.
    bool step()
    {
        const int rc = sqlite3_step(st_.get());
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw sqliteError(db_, rc);
    }
    void run()
    {
        // A write takes effect while it is stepped, so a Stmt that is built but not run changes
        // nothing.
        while (step()) {}
    }
    QString text(int c) const
    {
        // The text is copied, so it outlives the next step. A NULL column comes back as a null
        // QString; use isNull where NULL must be told from an empty text.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_.get(), c)),
                                 sqlite3_column_bytes(st_.get(), c));
    }
    qint64 integer(int c) const { return sqlite3_column_int64(st_.get(), c); }
    QByteArray blob(int c) const
    {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_.get(), c)),
                          sqlite3_column_bytes(st_.get(), c));
    }
    bool isNull(int c) const { return sqlite3_column_type(st_.get(), c) == SQLITE_NULL; }

private:
    sqlite3* db_;
    StatementHandle st_;
};

}  // namespace

// Works on a bare connection, since a new file has no catalog yet. The tables are created without
// IF NOT EXISTS, so a second call on the same file fails. The version counter starts at 1.
void Catalog::createReservedTables(sqlite3* db)
{
    exec(db,
         "CREATE TABLE erpdb_user(name TEXT PRIMARY KEY, salt BLOB, hash BLOB, iterations INTEGER,"
         " administrator INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE erpdb_role(name TEXT PRIMARY KEY, salt BLOB, hash BLOB, iterations INTEGER);"
         "CREATE TABLE erpdb_object(name TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
         " temporary INTEGER NOT NULL DEFAULT 0, delete_on_commit INTEGER NOT NULL DEFAULT 0,"
         " definition TEXT, table_name TEXT);"
         "CREATE TABLE erpdb_column(object TEXT NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,"
         " type INTEGER NOT NULL, precision INTEGER, scale INTEGER, length INTEGER,"
         " PRIMARY KEY(object, position));"
         "CREATE TABLE erpdb_grant(object TEXT NOT NULL, grantee TEXT NOT NULL, privilege TEXT NOT NULL,"
         " PRIMARY KEY(object, grantee, privilege));"
         "CREATE TABLE erpdb_sequence(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL,"
         " increment INTEGER NOT NULL);"
         "CREATE TABLE erpdb_setting(name TEXT PRIMARY KEY, value);"
         "INSERT INTO erpdb_setting VALUES('catalog_version', 1);");
}

bool Catalog::isErpDatabase() const
{
    // The settings table serves as the mark of an ERP database; its contents are not looked at.
    Stmt s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'erpdb_setting'", {});
    return s.step();
}

std::optional<UserRecord> Catalog::user(const QString& name) const
{
    Stmt s(db_, "SELECT name, salt, hash, iterations, administrator FROM erpdb_user WHERE name = ?",
           {name});
    if (!s.step()) return std::nullopt;
    UserRecord u;
    u.name = s.text(0);
    u.password = PasswordHash{s.blob(1), s.blob(2), int(s.integer(3))};
    u.administrator = s.integer(4) != 0;
    return u;
}

// Replaces the whole row, so a caller changing one field must first read the record and pass the
// other fields back unchanged.
void Catalog::putUser(const UserRecord& user)
{
    Stmt(db_, "INSERT OR REPLACE INTO erpdb_user VALUES(?, ?, ?, ?, ?)",
         {user.name, user.password.salt, user.password.hash, user.password.iterations,
          user.administrator ? 1 : 0})
        .run();
}

QString Catalog::firstAdministrator() const
{
    Stmt s(db_, "SELECT name FROM erpdb_user WHERE administrator = 1 ORDER BY rowid LIMIT 1", {});
    // An empty name means that there is no administrator; adminSession tests for it.
    return s.step() ? s.text(0) : QString();
}

std::optional<PasswordHash> Catalog::rolePassword(const QString& role) const
{
    Stmt s(db_, "SELECT salt, hash, iterations FROM erpdb_role WHERE name = ?", {role});
    if (!s.step()) return std::nullopt;
    return PasswordHash{s.blob(0), s.blob(1), int(s.integer(2))};
}

void Catalog::putRole(const QString& role, const PasswordHash& password)
{
    Stmt(db_, "INSERT OR REPLACE INTO erpdb_role VALUES(?, ?, ?, ?)",
         {role, password.salt, password.hash, password.iterations})
        .run();
}

// Joins two reads: the object's own row, then its columns in their declared order. An object
// without column rows, such as a sequence, gets an empty list.
std::optional<ObjectInfo> Catalog::object(const QString& name) const
{
    Stmt s(db_, "SELECT kind, temporary, delete_on_commit, definition, table_name FROM erpdb_object"
                " WHERE name = ?",
           {name});
    if (!s.step()) return std::nullopt;
    ObjectInfo o;
    o.name = name;
    o.kind = static_cast<ObjectInfo::Kind>(s.integer(0));
    o.temporary = s.integer(1) != 0;
    o.deleteOnCommit = s.integer(2) != 0;
    o.definition = s.text(3);
    o.table = s.text(4);
    Stmt c(db_, "SELECT name, type, precision, scale, length FROM erpdb_column WHERE object = ?"
                " ORDER BY position",
           {name});
    while (c.step()) {
        ColumnInfo ci;
        ci.name = c.text(0);
        ci.type = static_cast<DbType>(c.integer(1));
        ci.precision = int(c.integer(2));
        ci.scale = int(c.integer(3));
        ci.length = int(c.integer(4));
        o.columns.push_back(ci);
    }
    return o;
}

void Catalog::putObject(const ObjectInfo& o)
{
    // Removes the old record first, so a table stored again with fewer columns keeps none of the
    // former ones. This also deletes a sequence row of that name, which is why createSequence must
    // come after putObject.
    dropObject(o.name);
    Stmt(db_, "INSERT INTO erpdb_object VALUES(?, ?, ?, ?, ?, ?)",
         {o.name, int(o.kind), o.temporary ? 1 : 0, o.deleteOnCommit ? 1 : 0, o.definition, o.table})
        .run();
    int position = 0;
    for (const ColumnInfo& c : o.columns)
        Stmt(db_, "INSERT INTO erpdb_column VALUES(?, ?, ?, ?, ?, ?, ?)",
             {o.name, position++, c.name, int(c.type), c.precision, c.scale, c.length})
            .run();
    bumpVersion();
}

// Removes the catalog's record alone; the SQLite table, view or index is dropped by the caller.
// Grants stay, so a view that is dropped and stored again while being replaced keeps them. An
// unknown name deletes nothing but still raises the version.
void Catalog::dropObject(const QString& name)
{
    Stmt(db_, "DELETE FROM erpdb_object WHERE name = ?", {name}).run();
    Stmt(db_, "DELETE FROM erpdb_column WHERE object = ?", {name}).run();
    Stmt(db_, "DELETE FROM erpdb_sequence WHERE name = ?", {name}).run();
    bumpVersion();
}

QStringList Catalog::indexesOf(const QString& table) const
{
    QStringList names;
    // Only index records carry a table name, so the table's own record does not match.
    Stmt s(db_, "SELECT name FROM erpdb_object WHERE table_name = ?", {table});
    while (s.step()) names << s.text(0);
    return names;
}

bool Catalog::granted(const QString& object, const QStringList& grantees, const QString& privilege) const
{
    for (const QString& g : grantees) {
        // Asking for SELECT matches a row holding SELECT or ALL. An empty privilege makes the
        // first test true, so a row with whatever privilege will do. An empty grantee list gives
        // false.
        Stmt s(db_, "SELECT 1 FROM erpdb_grant WHERE object = ? AND grantee = ?"
                    " AND (? = '' OR privilege = ? OR privilege = 'ALL')",
               {object, g, privilege, privilege});
        if (s.step()) return true;
    }
    return false;
}

void Catalog::grant(const QString& object, const QString& grantee, const QString& privilege)
{
    // The three columns are the primary key, so repeating a grant is ignored instead of failing.
    Stmt(db_, "INSERT OR IGNORE INTO erpdb_grant VALUES(?, ?, ?)", {object, grantee, privilege}).run();
    bumpVersion();
}

void Catalog::createSequence(const QString& name, qint64 start, qint64 increment)
{
    // The start value is stored as the next value to hand out. The version is left alone here.
    Stmt(db_, "INSERT OR REPLACE INTO erpdb_sequence VALUES(?, ?, ?)", {name, start, increment}).run();
}

std::optional<QString> Catalog::setting(const QString& name) const
{
    Stmt s(db_, "SELECT value FROM erpdb_setting WHERE name = ?", {name});
    // A missing row and a stored NULL both count as not set.
    if (!s.step() || s.isNull(0)) return std::nullopt;
    return s.text(0);
}

void Catalog::putSetting(const QString& name, const QString& value)
{
    Stmt(db_, "INSERT OR REPLACE INTO erpdb_setting VALUES(?, ?)", {name, value}).run();
}

void Catalog::removeSetting(const QString& name)
{
    Stmt(db_, "DELETE FROM erpdb_setting WHERE name = ?", {name}).run();
}

qint64 Catalog::version() const
{
    Stmt s(db_, "SELECT value FROM erpdb_setting WHERE name = 'catalog_version'", {});
    // Without the counter row the version reads as 0, below the 1 a new database starts with.
    return s.step() ? s.integer(0) : 0;
}

void Catalog::bumpVersion()
{
    // Adding inside SQL makes the raise a single statement, with no gap between reading and
    // writing the counter. It becomes part of the caller's transaction and is undone with it.
    Stmt(db_, "UPDATE erpdb_setting SET value = value + 1 WHERE name = 'catalog_version'", {}).run();
}

}  // namespace erp::erpdb
