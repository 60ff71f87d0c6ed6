// INSERT, UPDATE and DELETE on one table: privileges checked, values converted to the column's
// Oracle type as Oracle converts them on assignment.

#include "translator_impl.h"

namespace erp::erpdb::sql {
namespace {

// Names are compared exactly. The pointer leads into obj.columns and is valid only as long as obj
// is; null means there is no such column.
const ColumnInfo* findColumn(const ObjectInfo& obj, const QString& name)
{
    for (const ColumnInfo& c : obj.columns)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// The first part collects what the three statements have in common, so that the table is checked
// once and in one way before any SQL is built. The second part then writes the SQL for each kind.
Translation TranslatorImpl::dml(const Statement& st)
{
    Translation out;
    const QStringList* tableParts = nullptr;
    const QString* alias = nullptr;
    Pos tablePos;
    QString privilege;
    if (const auto* s = std::get_if<InsertStmt>(&st.body)) {
        tableParts = &s->table;
        alias = &s->alias;
        tablePos = s->tablePos;
        privilege = QStringLiteral("INSERT");
        out.kind = Translation::Kind::Insert;
    } else if (const auto* s = std::get_if<UpdateStmt>(&st.body)) {
        tableParts = &s->table;
        alias = &s->alias;
        tablePos = s->tablePos;
        privilege = QStringLiteral("UPDATE");
        out.kind = Translation::Kind::Update;
    } else if (const auto* s = std::get_if<DeleteStmt>(&st.body)) {
        tableParts = &s->table;
        alias = &s->alias;
        tablePos = s->tablePos;
        privilege = QStringLiteral("DELETE");
        out.kind = Translation::Kind::Delete;
    } else {
        fail(tablePos, "ORA-00900", QStringLiteral("invalid SQL statement"));
    }

    const QString full = qualifiedName(*tableParts, env_.currentSchema());
    // The order of the checks decides which error is seen: a missing table first, then a view,
    // then the privilege, which is asked for by the statement's own kind.
    const ObjectInfo* obj = env_.relation(full);
    if (!obj) fail(tablePos, "ORA-00942", QStringLiteral("table or view does not exist"));
    if (obj->kind == ObjectInfo::Kind::View)
        fail(tablePos, "ORA-01732", QStringLiteral("data manipulation operation not legal on this view"));
    if (!env_.mayWrite(*obj, privilege)) fail(tablePos, "ORA-01031", QStringLiteral("insufficient privileges"));
    out.table = full;

    Scope scope;
    Source src;
    src.objectName = full;
    src.bareName = tableParts->last();
    src.hasAlias = !alias->isEmpty();
    // Without an alias the full name stands in, so that columns can still be tied to this source.
    src.alias = src.hasAlias ? *alias : full;
    src.columns = obj->columns;
    scope.sources.push_back(src);
    src.temporary = obj->temporary;
    // The server form always names the target with AS, using the full name if the statement gives
    // no alias; the other form does so only for a real alias. INSERT does not use this text.
    const QString target = relationSql(full, obj->temporary)
                           + (src.hasAlias || server() ? QLatin1String(" AS ") + quoteIdentifier(src.alias) : QString());

    // The value as the column stores it: Oracle converts on assignment.
    auto assign = [&](const ColumnInfo& col, const Emitted& v) -> QString {
        // NUMBER(p,s) keeps s decimals, rounded half away from zero.
        if (col.type == DbType::Number && col.precision > 0 && v.type.type != DbType::Date && v.sql != QLatin1String("NULL"))
            return QStringLiteral("erpdb_round(%1, %2)").arg(asNumber(v)).arg(col.scale);
        // Reached by number columns without a precision, since those with one have returned above:
        // there NUMBER(7,2) given the text 12.345 is converted and rounded to 12.35.
        if (col.type == DbType::Number && isTextual(v.type.type)) return asNumber(v);
        if (col.type == DbType::Date && isTextual(v.type.type)) return QLatin1String("erpdb_to_date(") + v.sql + QLatin1Char(')');
        const QString text = isTextual(col.type) && (v.type.type == DbType::Number || v.type.type == DbType::Date)
                                 ? asText(v)
                                 : v.sql;
        // CHAR(n) stores its value blank-padded to n.
        if (col.type == DbType::FixedChar && col.length > 1 && v.sql != QLatin1String("NULL"))
            return QStringLiteral("erpdb_pad_char(%1, %2)").arg(text).arg(col.length);
        // CHAR(1) and NULL come here without padding.
        return text;
    };
    // Finds a column the statement names or fails at the given position. The reference leads into
    // obj's columns, so its address may be kept while the SQL is built.
    auto column = [&](const QString& name, const Pos& pos) -> const ColumnInfo& {
        const ColumnInfo* c = findColumn(*obj, name);
        if (!c) fail(pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(name));
        return *c;
    };

    QString sql;
    if (const auto* s = std::get_if<InsertStmt>(&st.body)) {
        std::vector<const ColumnInfo*> cols;
        // Without a column list the values go to all columns in the order of the table.
        if (s->columns.isEmpty()) {
            for (const ColumnInfo& c : obj->columns) cols.push_back(&c);
        } else {
            for (const QString& c : s->columns) cols.push_back(&column(c, s->tablePos));
        }
        QStringList names;
        for (const ColumnInfo* c : cols) names << quoteIdentifier(c->name);
        sql = QLatin1String("INSERT INTO ") + relationSql(full, obj->temporary) + QLatin1String(" (") + names.join(QLatin1String(", ")) + QLatin1String(") ");
        if (s->query) {
            // The query gets no outer scope, because an INSERT has no target row that it could
            // refer to.
            EmittedQuery q = query(*s->query, nullptr);
            if (q.columns.size() < cols.size()) fail(s->tablePos, "ORA-00947", QStringLiteral("not enough values"));
            if (q.columns.size() > cols.size()) fail(s->tablePos, "ORA-00913", QStringLiteral("too many values"));
            sql += q.sql;
        } else {
            if (s->values.size() < cols.size()) fail(s->tablePos, "ORA-00947", QStringLiteral("not enough values"));
            if (s->values.size() > cols.size()) fail(s->tablePos, "ORA-00913", QStringLiteral("too many values"));
            // An empty scope means that an expression in VALUES can name no column.
            Scope empty;
            QStringList values;
            // Both counts are equal by now, so k is valid in either list, and each value is
            // converted for the column at the same place.
            for (size_t k = 0; k < cols.size(); ++k) values << assign(*cols[k], expr(*s->values[k], empty));
            sql += QLatin1String("VALUES (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
        }
    } else if (const auto* s = std::get_if<UpdateStmt>(&st.body)) {
        QStringList sets;
        for (const Assignment& a : s->sets) {
            if (a.columns.size() == 1) {
                const ColumnInfo& c = column(a.columns[0], s->tablePos);
                sets << quoteIdentifier(c.name) + QLatin1String(" = ") + assign(c, expr(*a.value, scope));
            } else {
                // Several columns set from one query: SET (a, b) = (SELECT x, y ...) becomes a
                // single row assignment.
                QStringList names;
                for (const QString& n : a.columns) names << quoteIdentifier(column(n, s->tablePos).name);
                // The table being updated is the outer scope, so the query can refer to the row
                // that is being changed.
                EmittedQuery q = query(*a.value->query, &scope);
                if (q.columns.size() != size_t(a.columns.size()))
                    fail(a.value->pos, "ORA-00913", QStringLiteral("too many values"));
                sets << QLatin1Char('(') + names.join(QLatin1String(", ")) + QLatin1String(") = (") + q.sql + QLatin1Char(')');
            }
        }
        sql = QLatin1String("UPDATE ") + target + QLatin1String(" SET ") + sets.join(QLatin1String(", "));
        // Without a condition the statement applies to every row, as in Oracle; DELETE below does
        // the same.
        if (s->where) sql += QLatin1String(" WHERE ") + expr(*s->where, scope).sql;
    } else if (const auto* s = std::get_if<DeleteStmt>(&st.body)) {
        sql = QLatin1String("DELETE FROM ") + target;
        if (s->where) sql += QLatin1String(" WHERE ") + expr(*s->where, scope).sql;
    }
    out.sql = sql.toUtf8();
    // Read only now, after all expressions of the statement have been translated.
    out.params = params;
    return out;
}

}  // namespace erp::erpdb::sql
