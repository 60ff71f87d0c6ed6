/*
 * Carries out a parsed Oracle DDL statement on the PostgreSQL server and keeps the engine's own
 * catalog, erpdb.object, in step with it. executeServerDdl opens a transaction or a savepoint,
 * picks the Ddl method for the statement's type and undoes the whole when anything throws. The
 * methods qualify the name, check it against the catalog, run the server's SQL and then write or
 * delete the catalog row. Table, index and foreign key checks read that catalog, so a change made
 * on only one side would make later statements fail. Errors carry Oracle's codes.
 */
#include "server_ddl.h"

#include "server_session.h"
#include "platform/erpdb/sql/translator.h"

namespace erp::erpdb::server {
namespace {

using sql::quoteIdentifier;

// Being noreturn, it lets callers treat the line after a failed check as reached only when the
// check held.
[[noreturn]] void fail(const sql::Pos& pos, const char* code, const QString& text)
{
    throw EngineError(QLatin1String(code), text, pos.line, pos.column);
}

QString objectSql(const QString& qualified)
{
    const qsizetype dot = qualified.indexOf(QLatin1Char('.'));
    return quoteIdentifier(qualified.left(dot)) + QLatin1Char('.') + quoteIdentifier(qualified.mid(dot + 1));
}

QString columnList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names) q << quoteIdentifier(n);
    return q.join(QLatin1String(", "));
}

// The server's type of an Oracle column. Texts carry no length: the engine's check refuses a
// longer value with Oracle's message, naming the column.
QString serverType(const ColumnInfo& c)
{
    switch (c.type) {
    case DbType::Number:
        // NUMBER(10,2) becomes numeric(10,2). With a precision but no scale it falls to the next
        // line and becomes numeric(10), which the server reads as scale 0. Without a precision it
        // is a plain numeric, which rounds nothing.
        if (c.precision > 0 && c.scale != kUnspecifiedScale)
            return QStringLiteral("numeric(%1,%2)").arg(c.precision).arg(c.scale);
        if (c.precision > 0) return QStringLiteral("numeric(%1)").arg(c.precision);
        return QStringLiteral("numeric");
    // Oracle's DATE holds a time of day down to the second, so the server's date type would lose
    // part of it.
    case DbType::Date: return QStringLiteral("timestamp(0) without time zone");
    case DbType::Clob: return QStringLiteral("text");
    case DbType::Blob: return QStringLiteral("bytea");
    default: return QStringLiteral("varchar");
    }
}

// One line per column, its fields parted by tabs, the name first: columnsOf reads the name back by
// that position. The type is stored as its enumerator's number, so renumbering DbType would change
// the meaning of rows already in the catalog.
QString encodeColumns(const std::vector<ColumnInfo>& columns)
{
    QStringList lines;
    for (const ColumnInfo& c : columns)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(c.name).arg(int(c.type)).arg(c.precision).arg(c.scale).arg(c.length);
    return lines.join(QLatin1Char('\n'));
}

// Does the work of one statement inside the transaction or savepoint that executeServerDdl has
// opened. Its methods undo nothing themselves: they throw, and the caller rolls back whatever they
// had already run.
class Ddl {
public:
    explicit Ddl(ServerSession& s) : s_(s), c_(s.connection()) {}

    // For DDL text, where the server takes no bound parameters: names must come in already quoted.
    // Lookups by value use exec with parameters instead.
    void run(const QString& sql) { exec(c_, sql.toUtf8()); }

    bool exists(const QString& name)
    {
        PgResult r = exec(c_, "SELECT kind FROM erpdb.object WHERE name = $1", {name.toUtf8()});
        return PQntuples(r.get()) > 0;
    }
    // Returns an empty string when the catalog has no such object, which drop and grant rely on to
    // treat a missing object as a mismatch.
    QString kindOf(const QString& name)
    {
        PgResult r = exec(c_, "SELECT kind FROM erpdb.object WHERE name = $1", {name.toUtf8()});
        return PQntuples(r.get()) ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    }
    // Tables, views, sequences and indexes are looked up together, as PostgreSQL also keeps them
    // in one namespace per schema: an index cannot take the name of a table beside it.
    void requireFree(const QString& name, const sql::Pos& pos)
    {
        if (exists(name)) fail(pos, "ORA-00955", QStringLiteral("name is already used by an existing object"));
    }
    void record(const ObjectInfo& o)
    {
        // A kind not tested here is written as TABLE. These words are also what drop compares with
        // and puts into its SQL, so they must stay valid after DROP.
        const char* kind = o.kind == ObjectInfo::Kind::View       ? "VIEW"
                           : o.kind == ObjectInfo::Kind::Sequence ? "SEQUENCE"
                           : o.kind == ObjectInfo::Kind::Index    ? "INDEX"
                                                                  : "TABLE";
        exec(c_,
             "INSERT INTO erpdb.object (name, kind, temporary, delete_on_commit, table_name, columns)"
             " VALUES ($1, $2, $3, $4, $5, $6)",
             {o.name.toUtf8(), QByteArray(kind), QByteArray(o.temporary ? "t" : "f"), QByteArray(o.deleteOnCommit ? "t" : "f"),
              o.table.isEmpty() ? std::nullopt : std::optional<QByteArray>(o.table.toUtf8()), encodeColumns(o.columns).toUtf8()});
    }
    void ensureSchema(const QString& name)
    {
        run(QLatin1String("CREATE SCHEMA IF NOT EXISTS ") + quoteIdentifier(name.section(QLatin1Char('.'), 0, 0)));
    }
    // Compares names exactly, with case, so both sides must already have the same spelling.
    void checkColumn(const std::vector<ColumnInfo>& columns, const QString& col, const sql::Pos& pos)
    {
        for (const ColumnInfo& c : columns)
            if (c.name == col) return;
        fail(pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(col));
    }
    // Fills in the names only; type, precision, scale and length keep their defaults, so the
    // result serves for checkColumn and not for typing. A view or a sequence of that name gives
    // ORA-00942 too, since only rows of kind TABLE are read.
    std::vector<ColumnInfo> columnsOf(const QString& table, const sql::Pos& pos)
    {
        PgResult r = exec(c_, "SELECT columns FROM erpdb.object WHERE name = $1 AND kind = 'TABLE'", {table.toUtf8()});
        if (PQntuples(r.get()) == 0) fail(pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        std::vector<ColumnInfo> out;
        for (const QString& line : QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            ColumnInfo c;
            c.name = line.section(QLatin1Char('\t'), 0, 0);
            out.push_back(c);
        }
        return out;
    }

    // Builds what follows REFERENCES, for a column's own clause as well as for a table constraint.
    // Without a column list the server takes the target's primary key.
    QString reference(const QStringList& table, const QStringList& columns, const QString& onDelete,
                      const ObjectInfo& creating, const sql::Pos& pos)
    {
        const QString name = sql::qualifiedName(table, s_.user);
        // A table that refers to itself has no catalog row yet, so its columns come from the
        // object being built. That is why this may be called only after all of the table's columns
        // are collected.
        const std::vector<ColumnInfo> target = name == creating.name ? creating.columns : columnsOf(name, pos);
        for (const QString& c : columns) checkColumn(target, c, pos);
        QString sql = objectSql(name) + (columns.isEmpty() ? QString() : QLatin1String(" (") + columnList(columns) + QLatin1Char(')'));
        if (!onDelete.isEmpty()) sql += QLatin1String(" ON DELETE ") + onDelete;
        return sql;
    }

    void createTable(const sql::CreateTableStmt& t)
    {
        const QString name = sql::qualifiedName(t.name, s_.user);
        requireFree(name, t.pos);
        ensureSchema(name);
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Table;
        obj.temporary = t.temporary;
        // An ordinary table never gets the mark, whatever the statement's flag says.
        obj.deleteOnCommit = t.temporary && t.deleteRowsOnCommit;
        QStringList defs;
        QStringList primary;
        // Pairs a column's place in defs with its definition. The pointers stay valid because the
        // statement is not changed while the table is made.
        std::vector<std::pair<int, const sql::ColumnDef*>> inlineReferences;
        for (const sql::ColumnDef& c : t.columns) {
            for (const ColumnInfo& seen : obj.columns)
                if (seen.name == c.name) fail(t.pos, "ORA-00957", QStringLiteral("duplicate column name %1").arg(c.name));
            ColumnInfo info = c.type.info;
            info.name = c.name;
            QString def = quoteIdentifier(c.name) + QLatin1Char(' ') + serverType(info);
            if (c.notNull || c.primaryKey) def += QLatin1String(" NOT NULL");
            if (c.defaultValue) def += QLatin1String(" DEFAULT (") + sql::translateDefault(*c.defaultValue, s_) + QLatin1Char(')');
            if (c.unique) def += QLatin1String(" UNIQUE");
            // The column itself is an unlimited varchar, so this CHECK alone holds the length. For
            // VARCHAR2(10), NULL and ten characters pass inline, and eleven reach erpdb_fit_text.
            // A text without a length gets no check.
            if ((info.type == DbType::Text || info.type == DbType::FixedChar) && info.length > 0) {
                // The quoted name goes into the CHECK as a string literal, so an apostrophe in it
                // must be doubled or it would end the literal early.
                QString where = objectSql(name) + QLatin1Char('.') + quoteIdentifier(c.name);
                where.replace(QLatin1Char('\''), QLatin1String("''"));
                // The length is compared inline (a row's check must be cheap for bulk loads); the
                // function only raises Oracle's message.
                const QString column = quoteIdentifier(c.name);
                def += QStringLiteral(" CHECK (CASE WHEN %1 IS NULL OR char_length(%1) <= %2 THEN true"
                                      " ELSE erpdb.erpdb_fit_text(%1, %2, '%3') END)")
                           .arg(column)
                           .arg(info.length)
                           .arg(where);
            }
            // Only collected here: a table may have one PRIMARY KEY clause, so two columns marked
            // this way become one key over both.
            if (c.primaryKey) primary << c.name;
            // The size of defs is the index this column gets two lines below. A temporary table's
            // foreign keys are left out altogether, so their target is not even looked up.
            if (!c.references.isEmpty() && !t.temporary) inlineReferences.emplace_back(int(defs.size()), &c);
            defs << def;
            obj.columns.push_back(info);
        }
        // Done after the column loop so that a column may refer to one declared later in the same
        // table, as MGR to an ID that follows it. Nothing but columns is in defs yet, so the saved
        // indexes fit.
        for (const auto& [index, c] : inlineReferences)
            defs[index] += QLatin1String(" REFERENCES ") + reference(c->references, c->referencedColumns, c->onDelete, obj, t.pos);
        for (const sql::TableConstraint& k : t.constraints) {
            // Runs for each kind of constraint, also for those that add nothing to the server's
            // table, so an unknown column fails with ORA-00904 in a CHECK or a temporary table's
            // foreign key as well.
            for (const QString& col : k.columns) checkColumn(obj.columns, col, t.pos);
            switch (k.kind) {
            case sql::TableConstraint::Kind::PrimaryKey: primary << k.columns; break;
            case sql::TableConstraint::Kind::Unique: defs << QLatin1String("UNIQUE (") + columnList(k.columns) + QLatin1Char(')'); break;
            case sql::TableConstraint::Kind::ForeignKey:
                if (!t.temporary)
                    defs << QLatin1String("FOREIGN KEY (") + columnList(k.columns) + QLatin1String(") REFERENCES ")
                                + reference(k.references, k.referencedColumns, k.onDelete, obj, t.pos);
                break;
            case sql::TableConstraint::Kind::Check: break;  // checked by the ERP's own code, as on the embedded engine
            }
        }
        if (!primary.isEmpty()) defs << QLatin1String("PRIMARY KEY (") + columnList(primary) + QLatin1Char(')');
        // A global temporary table is a shape here; each session fills a table of its own.
        run(QLatin1String("CREATE TABLE ") + objectSql(name) + QLatin1String(" (") + defs.join(QLatin1String(", ")) + QLatin1Char(')'));
        record(obj);
    }

    void createIndex(const sql::CreateIndexStmt& i)
    {
        const QString table = sql::qualifiedName(i.table, s_.user);
        // Qualified with the table's schema and not the user's, because PostgreSQL always puts an
        // index into its table's schema. For the same reason the CREATE INDEX below gives the
        // index name without a schema.
        const QString name = sql::qualifiedName(i.name, table.section(QLatin1Char('.'), 0, 0));
        requireFree(name, i.pos);
        const std::vector<ColumnInfo> columns = columnsOf(table, i.pos);
        QStringList cols;
        for (int k = 0; k < i.columns.size(); ++k) {
            checkColumn(columns, i.columns[k], i.pos);
            // The descending flags run parallel to the columns and must hold an entry for each of
            // them.
            cols << quoteIdentifier(i.columns[k]) + (i.descending[size_t(k)] ? QLatin1String(" DESC") : QString());
        }
        run(QLatin1String(i.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteIdentifier(name.section(QLatin1Char('.'), 1))
            + QLatin1String(" ON ") + objectSql(table) + QLatin1String(" (") + cols.join(QLatin1String(", ")) + QLatin1Char(')'));
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Index;
        obj.table = table;
        record(obj);
    }

    void createSequence(const sql::CreateSequenceStmt& q)
    {
        const QString name = sql::qualifiedName(q.name, s_.user);
        requireFree(name, q.pos);
        ensureSchema(name);
        // Only the start and the increment are passed on; limits, cache and cycling stay at the
        // server's defaults.
        run(QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY %3").arg(objectSql(name)).arg(q.start).arg(q.increment));
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::Sequence;
        record(obj);
    }

    void createView(const sql::CreateViewStmt& v)
    {
        const QString name = sql::qualifiedName(v.name, s_.user);
        const QString kind = kindOf(name);
        if (!kind.isEmpty()) {
            // OR REPLACE replaces a view only; a table, sequence or index of that name still
            // fails.
            if (!v.orReplace || kind != QLatin1String("VIEW"))
                fail(v.pos, "ORA-00955", QStringLiteral("name is already used by an existing object"));
            // Dropped and made anew, since PostgreSQL's own CREATE OR REPLACE VIEW refuses to
            // remove, rename or retype columns. Without CASCADE the drop fails when another view
            // depends on this one, and the statement is rolled back.
            run(QLatin1String("DROP VIEW IF EXISTS ") + objectSql(name));
            exec(c_, "DELETE FROM erpdb.object WHERE name = $1", {name.toUtf8()});
            // Must come before the query is translated, which works through the session: it should
            // not start from what was remembered of the old view.
            s_.forgetCatalog();
        }
        ensureSchema(name);
        const sql::Translation t = sql::translateQuery(*v.query, s_);
        ObjectInfo obj;
        obj.name = name;
        obj.kind = ObjectInfo::Kind::View;
        // The columns come from the translated query, so the translation has to be done before the
        // view is recorded.
        obj.columns = sql::viewColumns(v, t);
        const QString columns = v.columns.isEmpty() ? QString() : QLatin1String(" (") + columnList(v.columns) + QLatin1Char(')');
        run(QLatin1String("CREATE VIEW ") + objectSql(name) + columns + QLatin1String(" AS ") + QString::fromUtf8(t.sql));
        record(obj);
    }

    void grant(const sql::GrantStmt& g)
    {
        const QString name = sql::qualifiedName(g.object, s_.user);
        const QString kind = kindOf(name);
        if (kind.isEmpty()) fail(g.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        // Only the object's owner grants it, as on the embedded engine; the server itself would
        // answer anyone else with a warning and grant nothing.
        PgResult owner = exec(c_, "SELECT pg_catalog.pg_has_role(c.relowner, 'USAGE') FROM pg_catalog.pg_class c"
                                  " WHERE c.oid = erpdb.object_oid($1)",
                              {name.toUtf8()});
        // USAGE also holds for a role that inherits the owner's rights, so an administrator passes
        // for objects of the login it was made a member of. No row means the server has no such
        // object, and is refused alike.
        if (PQntuples(owner.get()) != 1 || PQgetvalue(owner.get(), 0, 0)[0] != 't')
            fail(g.pos, "ORA-01031", QStringLiteral("insufficient privileges"));
        QStringList grantees;
        // PUBLIC is a keyword to the server; quoted, it would name a role of that name.
        for (const QString& grantee : g.grantees)
            grantees << (grantee == QLatin1String("PUBLIC") ? grantee : quoteIdentifier(grantee));
        const QString to = grantees.join(QLatin1String(", "));
        // A right on an object is of no use without USAGE on its schema, so the schema is opened
        // first.
        run(QLatin1String("GRANT USAGE ON SCHEMA ") + quoteIdentifier(name.section(QLatin1Char('.'), 0, 0)) + QLatin1String(" TO ") + to);
        // The privileges named in the statement are not looked at for a sequence: these two cover
        // both nextval and currval.
        if (kind == QLatin1String("SEQUENCE")) {
            run(QLatin1String("GRANT USAGE, SELECT ON SEQUENCE ") + objectSql(name) + QLatin1String(" TO ") + to);
            return;
        }
        QStringList privileges;
        // ALL becomes the four row privileges and not the server's ALL, which would include more,
        // such as TRUNCATE. Other words are passed over, and the statement fails only when none is
        // left; the rollback then takes back the schema grant too.
        for (const QString& p : g.privileges) {
            if (p == QLatin1String("SELECT") || p == QLatin1String("INSERT") || p == QLatin1String("UPDATE") || p == QLatin1String("DELETE"))
                privileges << p;
            else if (p == QLatin1String("ALL"))
                privileges << QStringLiteral("SELECT") << QStringLiteral("INSERT") << QStringLiteral("UPDATE") << QStringLiteral("DELETE");
        }
        if (privileges.isEmpty()) fail(g.pos, "ORA-00990", QStringLiteral("missing or invalid privilege"));
        run(QLatin1String("GRANT ") + privileges.join(QLatin1String(", ")) + QLatin1String(" ON ") + objectSql(name) + QLatin1String(" TO ") + to);
    }

    void drop(const sql::DropStmt& d)
    {
        const QString name = sql::qualifiedName(d.name, s_.user);
        const QString kind = kindOf(name);
        // A missing object has an empty kind and so lands here as well, as does DROP TABLE on a
        // view. The error follows the kind asked for, not the one found.
        if (kind != d.what) {
            if (d.what == QLatin1String("SEQUENCE")) fail(d.pos, "ORA-02289", QStringLiteral("sequence does not exist"));
            if (d.what == QLatin1String("INDEX")) fail(d.pos, "ORA-01418", QStringLiteral("specified index does not exist"));
            fail(d.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
        }
        if (kind == QLatin1String("INDEX"))
            run(QLatin1String("DROP INDEX ") + objectSql(name));
        else
            run(QLatin1String("DROP ") + kind + QLatin1Char(' ') + objectSql(name));
        // The server drops a table's indexes with it, so their rows must go too, or their names
        // would stay taken for requireFree.
        exec(c_, "DELETE FROM erpdb.object WHERE name = $1 OR (kind = 'INDEX' AND table_name = $1)", {name.toUtf8()});
    }

private:
    // Neither is owned: the session and its connection must outlive this object.
    ServerSession& s_;
    PGconn* c_;
};

}  // namespace

void executeServerDdl(ServerSession& session, const sql::Statement& statement)
{
    PGconn* c = session.connection();
    // With a transaction already open, a savepoint is used: the caller's work is neither
    // committed, as Oracle's DDL would do, nor lost when this statement fails.
    const bool own = PQtransactionStatus(c) == PQTRANS_IDLE;
    // The server's change and the catalog's record are one step.
    exec(c, own ? QByteArray("BEGIN") : QByteArray("SAVEPOINT erpdb_ddl"));
    try {
        Ddl ddl(session);
        // A statement of any other type throws from inside the try, so the transaction or
        // savepoint just opened is closed again.
        if (auto* t = std::get_if<sql::CreateTableStmt>(&statement.body)) ddl.createTable(*t);
        else if (auto* i = std::get_if<sql::CreateIndexStmt>(&statement.body)) ddl.createIndex(*i);
        else if (auto* q = std::get_if<sql::CreateSequenceStmt>(&statement.body)) ddl.createSequence(*q);
        else if (auto* v = std::get_if<sql::CreateViewStmt>(&statement.body)) ddl.createView(*v);
        else if (auto* g = std::get_if<sql::GrantStmt>(&statement.body)) ddl.grant(*g);
        else if (auto* d = std::get_if<sql::DropStmt>(&statement.body)) ddl.drop(*d);
        else throw EngineError(QStringLiteral("ORA-00900"), QStringLiteral("invalid SQL statement"));
    } catch (...) {
        // Uses PQexec directly so that a failing rollback does not replace the error being passed
        // on. Rolling back to the savepoint makes the caller's transaction usable again after a
        // server error; the release then removes the savepoint, which a rollback to it leaves in
        // place.
        PgResult r(PQexec(c, own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT erpdb_ddl; RELEASE SAVEPOINT erpdb_ddl"));
        // Anything the session learned of the catalog during the attempt may describe changes that
        // are now undone.
        session.forgetCatalog();
        throw;
    }
    exec(c, own ? QByteArray("COMMIT") : QByteArray("RELEASE SAVEPOINT erpdb_ddl"));
    // Only after the change has been kept, so that the next statement reads the catalog with it.
    session.forgetCatalog();
}

}  // namespace erp::erpdb::server
