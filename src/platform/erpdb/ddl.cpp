/*
 * Carries out the statements that create, drop or grant objects. executeDdl opens a savepoint,
 * lets a Ddl object do the work for the statement's type, then releases the savepoint and
 * refreshes the session. Each Ddl method resolves the name against the user's schema and runs its
 * checks, which throw on failure. It then changes SQLite where there is something to change, and
 * records the object with its Oracle types in the catalog. Temporary tables and their indexes, and
 * sequences, are only recorded when created.
 */
#include "ddl.h"

#include "session_impl.h"
#include "sql/column_limits.h"

namespace erp::erpdb {
namespace {

using sql::quoteIdentifier;

// Throws with the statement's position. As it does not return, code after a failed check may rely
// on what was checked, for example dereference target.
[[noreturn]] void fail(const sql::Pos& pos, const char* code, const QString& text)
{
    throw EngineError(QLatin1String(code), text, pos.line, pos.column);
}

// Picks only the storage type; precision, scale and length are kept in the catalog. Dates are
// stored as REAL, and a type not named here becomes TEXT.
QString sqliteType(DbType t)
{
    switch (t) {
    case DbType::Number: return QStringLiteral("NUMERIC");
    case DbType::Date: return QStringLiteral("REAL");
    case DbType::Blob: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

// Quotes each name: ID and ITEM give "ID", "ITEM". An empty list gives an empty text, so callers
// test for that where the parentheses must go too.
QString columnList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names) q << quoteIdentifier(n);
    return q.join(QLatin1String(", "));
}

class Ddl {
public:
    Ddl(SessionImpl& s) : s_(s), catalog_(s.catalog()) {}

    void requireOwner(const QString& name, const sql::Pos& pos)
    {
        // The owner is the schema, the part before the dot: for TAURA_MAT.ORDEM_COMPRA the user
        // must be TAURA_MAT. Administrators pass for each schema.
        if (!s_.administrator && name.section(QLatin1Char('.'), 0, 0) != s_.user)
            fail(pos, "ORA-01031", QStringLiteral("insufficient privileges"));
    }
    void requireFree(const QString& name, const sql::Pos& pos)
    {
        // All kinds of object share one catalog table, so a sequence cannot take the name of a
        // table either.
        if (catalog_.object(name)) fail(pos, "ORA-00955", QStringLiteral("name is already used by an existing object"));
    }
    void run(const QString& sql) { exec(s_.db(), sql.toUtf8().constData()); }

    void createTable(const sql::CreateTableStmt& t)
    {
        const QString name = sql::qualifiedName(t.name, s_.user);
        requireOwner(name, t.pos);
        requireFree(name, t.pos);
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Table;
        obj.temporary = t.temporary;
        obj.deleteOnCommit = t.temporary && t.deleteRowsOnCommit;
        QStringList defs;
        QStringList primary;
        // Pairs a column's position in defs with its definition. The pointers refer into
        // t.columns, which does not change during the call.
        std::vector<std::pair<int, const sql::ColumnDef*>> inlineReferences;
        for (const sql::ColumnDef& c : t.columns) {
            // Compares with the columns accepted so far, so the second of two equal names is the
            // one that fails.
            for (const ColumnInfo& seen : obj.columns)
                if (seen.name == c.name) fail(t.pos, "ORA-00957", QStringLiteral("duplicate column name %1").arg(c.name));
            QString def = quoteIdentifier(c.name) + QLatin1Char(' ') + sqliteType(c.type.info.type);
            if (c.notNull) def += QLatin1String(" NOT NULL");
            if (c.defaultValue) def += QLatin1String(" DEFAULT (") + sql::translateDefault(*c.defaultValue, s_) + QLatin1Char(')');
            if (c.unique) def += QLatin1String(" UNIQUE");
            const QString limit = sql::columnLimitCheck(ColumnInfo{c.name, c.type.info.type, c.type.info.precision,
                                                                   c.type.info.scale, c.type.info.length},
                                                        name);
            if (!limit.isEmpty()) def += QLatin1Char(' ') + limit;
            if (c.primaryKey) primary << c.name;
            // The size is read before def is appended, so it is the index def is about to get.
            // Temporary tables lose their foreign keys, because SQLite cannot check a key between
            // the temp database and the main one.
            if (!c.references.isEmpty() && !t.temporary) inlineReferences.emplace_back(int(defs.size()), &c);
            defs << def;
            ColumnInfo info = c.type.info;
            info.name = c.name;
            obj.columns.push_back(info);
        }
        // Resolved once every column is known: a column may reference the table being created.
        for (const auto& [index, c] : inlineReferences)
            defs[index] += QLatin1String(" REFERENCES ") + reference(c->references, c->referencedColumns, c->onDelete, obj, t.pos);
        for (const sql::TableConstraint& k : t.constraints) {
            // Only the constrained columns are checked here; the referenced ones are checked
            // against their own table in reference().
            for (const QString& col : k.columns) checkColumn(obj, col, t.pos);
            switch (k.kind) {
            // Inline and table-level key columns are gathered in one list, since SQLite accepts a
            // single PRIMARY KEY clause per table.
            case sql::TableConstraint::Kind::PrimaryKey: primary << k.columns; break;
            case sql::TableConstraint::Kind::Unique: defs << QLatin1String("UNIQUE (") + columnList(k.columns) + QLatin1Char(')'); break;
            case sql::TableConstraint::Kind::ForeignKey:
                if (!t.temporary)
                    defs << QLatin1String("FOREIGN KEY (") + columnList(k.columns) + QLatin1String(") REFERENCES ")
                                + reference(k.references, k.referencedColumns, k.onDelete, obj, t.pos);
                break;
            case sql::TableConstraint::Kind::Check: break;  // checked by the ERP's own code
            }
        }
        if (!primary.isEmpty()) {
            // Oracle's primary key columns are NOT NULL.
            defs << QLatin1String("PRIMARY KEY (") + columnList(primary) + QLatin1Char(')');
            // SQLite by itself allows NULL in most primary keys, so the rule is added to the
            // column: "ID" NUMERIC becomes "ID" NUMERIC NOT NULL. Column entries start with the
            // quoted name and a space; constraint entries start with a keyword and so do not
            // match.
            for (int k = 0; k < defs.size(); ++k)
                for (const QString& p : primary)
                    if (defs[k].startsWith(quoteIdentifier(p) + QLatin1Char(' ')) && !defs[k].contains(QLatin1String("NOT NULL")))
                        defs[k] += QLatin1String(" NOT NULL");
        }
        const QString body = QLatin1String(" (") + defs.join(QLatin1String(", ")) + QLatin1Char(')');
        if (t.temporary) {
            // Nothing is created now: the text is kept in the catalog because a SQLite temp table
            // belongs to one connection. IF NOT EXISTS lets the text be run again where the table
            // is already there.
            obj.definition = QLatin1String("CREATE TEMP TABLE IF NOT EXISTS ") + quoteIdentifier(name) + body;
        } else {
            run(QLatin1String("CREATE TABLE ") + quoteIdentifier(name) + body);
        }
        catalog_.putObject(obj);
    }

    void checkColumn(const ObjectInfo& obj, const QString& col, const sql::Pos& pos)
    {
        for (const ColumnInfo& c : obj.columns)
            if (c.name == col) return;
        fail(pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(col));
    }

    // The SQLite form of a foreign key's target and delete rule; creating names the table being
    // created, which a key may reference (a tree of rows).
    QString reference(const QStringList& table, const QStringList& columns, const QString& onDelete,
                      const ObjectInfo& creating, const sql::Pos& pos)
    {
        // Turns the target into SQL such as "TAURA_MAT.MATERIAL" ("CODIGO_MATERIAL") ON DELETE
        // CASCADE. An unqualified name is looked up in the user's schema.
        const QString name = sql::qualifiedName(table, s_.user);
        std::optional<ObjectInfo> stored;
        // A self-reference uses the record being built, which is not in the catalog yet; looking
        // it up would report a missing table.
        const ObjectInfo* target = &creating;
        if (name != creating.name) {
            stored = catalog_.object(name);
            target = stored ? &*stored : nullptr;
        }
        if (!target || target->kind != ObjectInfo::Kind::Table) fail(pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        for (const QString& c : columns) checkColumn(*target, c, pos);
        // Without columns the clause names only the table, and SQLite then uses that table's
        // primary key.
        QString sql = quoteIdentifier(name) + (columns.isEmpty() ? QString() : QLatin1String(" (") + columnList(columns) + QLatin1Char(')'));
        if (!onDelete.isEmpty()) sql += QLatin1String(" ON DELETE ") + onDelete;
        return sql;
    }

    void createIndex(const sql::CreateIndexStmt& i)
    {
        const QString table = sql::qualifiedName(i.table, s_.user);
        // An unqualified index name goes to the table's schema, not the user's, so an
        // administrator's index lands beside its table. Ownership is likewise tested on the table.
        const QString name = sql::qualifiedName(i.name, table.section(QLatin1Char('.'), 0, 0));
        requireOwner(table, i.pos);
        requireFree(name, i.pos);
        const auto target = catalog_.object(table);
        if (!target || target->kind != ObjectInfo::Kind::Table) fail(i.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        QStringList cols;
        for (int k = 0; k < i.columns.size(); ++k) {
            checkColumn(*target, i.columns[k], i.pos);
            // The flags in descending run parallel to columns, so the same position is read in
            // both.
            cols << quoteIdentifier(i.columns[k]) + (i.descending[size_t(k)] ? QLatin1String(" DESC") : QString());
        }
        // An index on a temporary table is only recorded, since the table may not exist in this
        // connection; the name is taken all the same.
        if (!target->temporary)
            run(QLatin1String(i.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteIdentifier(name) + QLatin1String(" ON ")
                + quoteIdentifier(table) + QLatin1String(" (") + cols.join(QLatin1String(", ")) + QLatin1Char(')'));
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Index;
        obj.table = table;
        catalog_.putObject(obj);
    }

    void createSequence(const sql::CreateSequenceStmt& q)
    {
        const QString name = sql::qualifiedName(q.name, s_.user);
        requireOwner(name, q.pos);
        requireFree(name, q.pos);
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Sequence;
        // This order matters: putObject clears a sequence row of the same name, so the start value
        // has to be written after it.
        catalog_.putObject(obj);
        catalog_.createSequence(name, q.start, q.increment);
    }

    void createView(const sql::CreateViewStmt& v)
    {
        const QString name = sql::qualifiedName(v.name, s_.user);
        requireOwner(name, v.pos);
        if (auto existing = catalog_.object(name)) {
            // OR REPLACE applies to views only; a table or sequence of that name is still an
            // error.
            if (!v.orReplace || existing->kind != ObjectInfo::Kind::View)
                fail(v.pos, "ORA-00955", QStringLiteral("name is already used by an existing object"));
            run(QLatin1String("DROP VIEW IF EXISTS ") + quoteIdentifier(name));
            catalog_.dropObject(name);
            // Done before the translation below, so that the new query does not meet anything
            // cached while the old view existed.
            s_.clearCaches();
        }
        // The query is translated first because the view's column types come from the result. The
        // translated SQL, not the Oracle text, becomes the body of the SQLite view.
        const sql::Translation t = sql::translateQuery(*v.query, s_);
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::View;
        obj.columns = sql::viewColumns(v, t);
        const QString columns = v.columns.isEmpty() ? QString() : QLatin1String(" (") + columnList(v.columns) + QLatin1Char(')');
        run(QLatin1String("CREATE VIEW ") + quoteIdentifier(name) + columns + QLatin1String(" AS ") + QString::fromUtf8(t.sql));
        catalog_.putObject(obj);
    }

    void grant(const sql::GrantStmt& g)
    {
        const QString name = sql::qualifiedName(g.object, s_.user);
        const auto obj = catalog_.object(name);
        // Existence is tested before ownership, so an unknown object gives ORA-00942 even to a
        // user who does not own the schema.
        if (!obj) fail(g.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        requireOwner(name, g.pos);
        for (const QString& grantee : g.grantees)
            for (const QString& p : g.privileges) catalog_.grant(name, grantee, p);
    }

    void drop(const sql::DropStmt& d)
    {
        const QString name = sql::qualifiedName(d.name, s_.user);
        const auto obj = catalog_.object(name);
        // A word other than TABLE, VIEW or INDEX is taken as a sequence.
        const ObjectInfo::Kind kind = d.what == QLatin1String("TABLE")  ? ObjectInfo::Kind::Table
                                      : d.what == QLatin1String("VIEW") ? ObjectInfo::Kind::View
                                      : d.what == QLatin1String("INDEX") ? ObjectInfo::Kind::Index
                                                                         : ObjectInfo::Kind::Sequence;
        // An object of another kind counts as missing: DROP TABLE on a view gives ORA-00942 and
        // leaves the view alone.
        if (!obj || obj->kind != kind) {
            if (kind == ObjectInfo::Kind::Sequence) fail(d.pos, "ORA-02289", QStringLiteral("sequence does not exist"));
            if (kind == ObjectInfo::Kind::Index) fail(d.pos, "ORA-01418", QStringLiteral("specified index does not exist"));
            fail(d.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        }
        requireOwner(name, d.pos);
        if (kind == ObjectInfo::Kind::Table) {
            // SQLite drops a table's indexes along with it, so only their catalog records have to
            // be removed here.
            for (const QString& index : catalog_.indexesOf(name)) catalog_.dropObject(index);
            // The temp. prefix keeps the drop away from the main database. IF EXISTS is needed
            // because this connection may not have created the temporary table.
            run(QLatin1String(obj->temporary ? "DROP TABLE IF EXISTS temp." : "DROP TABLE ") + quoteIdentifier(name));
        } else if (kind == ObjectInfo::Kind::View) {
            run(QLatin1String("DROP VIEW ") + quoteIdentifier(name));
        } else if (kind == ObjectInfo::Kind::Index) {
            // An index on a temporary table has a catalog record but may have no SQLite index, so
            // a missing one is no error.
            run(QLatin1String("DROP INDEX IF EXISTS ") + quoteIdentifier(name));
        }
        // For a sequence this is the whole work, as it exists only in the catalog.
        catalog_.dropObject(name);
    }

private:
    SessionImpl& s_;
    Catalog& catalog_;
};

}  // namespace

void executeDdl(SessionImpl& session, const sql::Statement& statement)
{
    // One savepoint makes the SQLite change and the catalog's record one atomic step.
    const QByteArray sp = QByteArray("erpdb_ddl_") + QByteArray::number(++session.savepointCounter);
    // A savepoint also works inside an open transaction, where BEGIN would fail. The counter gives
    // each one its own name.
    exec(session.db(), ("SAVEPOINT " + sp).constData());
    try {
        Ddl ddl(session);
        if (auto* t = std::get_if<sql::CreateTableStmt>(&statement.body)) ddl.createTable(*t);
        else if (auto* i = std::get_if<sql::CreateIndexStmt>(&statement.body)) ddl.createIndex(*i);
        else if (auto* q = std::get_if<sql::CreateSequenceStmt>(&statement.body)) ddl.createSequence(*q);
        else if (auto* v = std::get_if<sql::CreateViewStmt>(&statement.body)) ddl.createView(*v);
        else if (auto* g = std::get_if<sql::GrantStmt>(&statement.body)) ddl.grant(*g);
        else if (auto* d = std::get_if<sql::DropStmt>(&statement.body)) ddl.drop(*d);
        else throw EngineError(QStringLiteral("ORA-00900"), QStringLiteral("invalid SQL statement"));
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow.
        // Errors are ignored here to keep the original exception.
        sqlite3_exec(session.db(), ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
        // The failed attempt may have filled caches from catalog rows that the rollback has just
        // removed.
        session.clearCaches();
        throw;
    }
    exec(session.db(), ("RELEASE " + sp).constData());
    // The caches are emptied only after the release has succeeded, then the session reads the
    // changed catalog, so later statements are translated against the new objects.
    session.clearCaches();
    session.refreshCatalog();
}

}  // namespace erp::erpdb
