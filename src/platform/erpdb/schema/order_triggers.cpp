#include "platform/erpdb/schema/order_triggers.h"

#include "platform/erpdb/schema/routines/order_guard.h"
#include "platform/erpdb/session.h"

#include <QStringList>
#include <initializer_list>

namespace erp::erpdb::schema {

namespace {

// A table whose rows belong to an order. Expressions are written over the row R (NEW or OLD)
// and name the item table as {ITEM}; both engines read them alike. Column lists are separated
// by commas.
struct Guarded {
    const char* table;
    const char* key;       // the row's key, as a text
    const char* year;      // the order's year and number
    const char* number;
    const char* material;  // the item's material, or NULL
    const char* approved;  // APROVADO's approving value, or nullptr when the rows are not approved
    bool order;            // the order's own row: its situation is in the row itself
    const char* keys;      // the row's keys and the order it belongs to: they never move
    // What an approved or sent order may still change; everything else of it and of its rows
    // stays as it was approved until it is reopened. This is the one list of those exceptions:
    // - free: what the module and the ERP write to such orders (the sending's marks, the
    //   delivery term recomputed from the server's clock, the receipt);
    // - derived: what the database itself recomputes from the order's rows (the discount and
    //   addition amounts);
    // - cleared: what a reopening clears to null; it may change when the row is left with all
    //   of them null;
    // - withReopening: what may change along with that reopening.
    const char* free;
    const char* derived;
    const char* cleared;
    const char* withReopening;
};

const Guarded kGuarded[] = {
    {"ORDEM_COMPRA", "erpdb_text(R.\"ANO_ORDEM_COMPRA\") || '/' || erpdb_text(R.\"NUMERO_ORDEM_COMPRA\")",
     "R.\"ANO_ORDEM_COMPRA\"", "R.\"NUMERO_ORDEM_COMPRA\"", "NULL", "'S'", true,
     "ANO_ORDEM_COMPRA,NUMERO_ORDEM_COMPRA,SEQUENCIAL_ORDEM_COMPRA", "ENVIADA,DATA_ENVIO,PRAZO_ENTREGA",
     "VALOR_DESCONTOS,VALOR_ACRESCIMOS", "APROVADO,DATA_APROVADO", "WORKFLOW"},
    {"ITEM_COMPRA", "erpdb_text(R.\"ID_ITEM_COMPRA\")", "R.\"ANO_ORDEM_COMPRA\"", "R.\"NUMERO_ORDEM_COMPRA\"",
     "R.\"CODIGO_MATERIAL\"", "1", false, "ID_ITEM_COMPRA,ANO_ORDEM_COMPRA,NUMERO_ORDEM_COMPRA", "QUANTIDADE_RECEBIDA", "",
     "APROVADO,USUARIO,DATA_APROVADO", ""},
    {"PAGAMENTO_ORDEM", "erpdb_text(R.\"ID_PAGAMENTO_ORDEM\")", "R.\"ANO_ORDEM_COMPRA\"", "R.\"NUMERO_ORDEM_COMPRA\"",
     "NULL", nullptr, false, "ID_PAGAMENTO_ORDEM,ANO_ORDEM_COMPRA,NUMERO_ORDEM_COMPRA", "", "", "", ""},
    {"ITEM_COMPRA_CUSTO", "erpdb_text(R.\"ID_ITEM_COMPRA_CUSTO\")",
     "(SELECT I.\"ANO_ORDEM_COMPRA\" FROM {ITEM} I WHERE I.\"ID_ITEM_COMPRA\" = R.\"ID_ITEM_COMPRA\")",
     "(SELECT I.\"NUMERO_ORDEM_COMPRA\" FROM {ITEM} I WHERE I.\"ID_ITEM_COMPRA\" = R.\"ID_ITEM_COMPRA\")",
     "(SELECT I.\"CODIGO_MATERIAL\" FROM {ITEM} I WHERE I.\"ID_ITEM_COMPRA\" = R.\"ID_ITEM_COMPRA\")", nullptr, false,
     "ID_ITEM_COMPRA_CUSTO,ID_ITEM_COMPRA", "", "", "", ""},
};

QStringList names(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// What differs between the engines' trigger SQL; everything else is written once.
class Dialect {
public:
    explicit Dialect(bool server) : server_(server) {}
    bool server() const { return server_; }

    QString table(const QString& name) const
    {
        return server_ ? QStringLiteral("\"TAURA_MAT\".\"%1\"").arg(name) : QStringLiteral("\"TAURA_MAT.%1\"").arg(name);
    }
    QString distinct(const QString& a, const QString& b) const
    {
        return a + (server_ ? QLatin1String(" IS DISTINCT FROM ") : QLatin1String(" IS NOT ")) + b;
    }
    QString nextHistoryId() const
    {
        return server_ ? QStringLiteral("nextval('\"TAURA_MAT\".\"SQ_HISTORICO_ORDEM_COMPRA\"')")
                       : QStringLiteral("erpdb_nextval('TAURA_MAT.SQ_HISTORICO_ORDEM_COMPRA')");
    }
    QString routine(const char* qualified, const QString& arguments) const
    {
        const QString name = QLatin1String(qualified);
        if (!server_) return QStringLiteral("erpdb_routine('%1', %2)").arg(name, arguments);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        return QStringLiteral("\"%1\".\"%2\"(%3)").arg(name.left(dot), name.mid(dot + 1), arguments);
    }
    // The workstation (before the first separator, or the whole text without one) or the user
    // (after it) of the client's information (erpdb_client_info(), "estacao@usuario"), as long
    // as the history keeps them; NULL when it has none.
    QString clientPart(bool estacao) const
    {
        const QString info = QStringLiteral("erpdb_client_info()");
        const QString at = (server_ ? QStringLiteral("strpos(%1, '%2')") : QStringLiteral("instr(%1, '%2')"))
                               .arg(info, QString(QLatin1Char(kClientSeparator)));
        const QString part = estacao ? QStringLiteral("CASE WHEN %2 > 0 THEN substr(%1, 1, %2 - 1) ELSE %1 END").arg(info, at)
                                     : QStringLiteral("CASE WHEN %2 > 0 THEN substr(%1, %2 + 1) END").arg(info, at);
        return QStringLiteral("substr(%1, 1, 60)").arg(part);
    }
    // An expression of the guarded table over the row (NEW or OLD).
    QString over(const char* expression, const char* row) const
    {
        QString e = QLatin1String(expression);
        e.replace(QLatin1String("{ITEM}"), table(QStringLiteral("ITEM_COMPRA")));
        e.replace(QLatin1String("R."), QLatin1String(row) + QLatin1Char('.'));
        return e;
    }

private:
    bool server_;
};

// A column's value as the history keeps it: numbers with a decimal point, dates to the second.
QString valueText(const ColumnInfo& c, const QString& row)
{
    const QString value = row + QStringLiteral(".\"%1\"").arg(c.name);
    switch (c.type) {
    case DbType::Number: return QStringLiteral("erpdb_text(%1)").arg(value);
    case DbType::Date: return QStringLiteral("erpdb_to_char_date(%1, 'DD/MM/YYYY HH24:MI:SS')").arg(value);
    default: return value;
    }
}

// One row of history per insert or delete ('I', 'E'); one per changed column of an update ('A').
QString historyInsert(const Dialect& d, const Guarded& t, char operation, const std::vector<ColumnInfo>& columns)
{
    const char* row = operation == 'E' ? "OLD" : "NEW";
    QString sql = QStringLiteral(
                      "INSERT INTO %1 (\"ID_HISTORICO_ORDEM_COMPRA\", \"DATA\", \"USUARIO\", \"USUARIO_MODULO\", \"ESTACAO\","
                      " \"TABELA\", \"OPERACAO\", \"ANO_ORDEM_COMPRA\", \"NUMERO_ORDEM_COMPRA\", \"CHAVE\", \"CODIGO_MATERIAL\","
                      " \"CAMPO\", \"VALOR_ANTERIOR\", \"VALOR_NOVO\")"
                      " SELECT %2, erpdb_sysdate(), erpdb_user(), %3, %4,"
                      " '%5', '%6', %7, %8, %9, %10, ")
                      .arg(d.table(QStringLiteral("HISTORICO_ORDEM_COMPRA")), d.nextHistoryId(),
                           d.clientPart(false), d.clientPart(true), QLatin1String(t.table),
                           QString(QLatin1Char(operation)), d.over(t.year, row), d.over(t.number, row))
                      .arg(d.over(t.key, row), d.over(t.material, row));
    if (operation != 'A') return sql + QStringLiteral("NULL, NULL, NULL");
    QStringList changes;
    for (const ColumnInfo& c : columns) {
        if (c.type == DbType::Blob) continue;
        changes << QStringLiteral("SELECT '%1' AS \"CAMPO\", %2 AS \"DE\", %3 AS \"PARA\" WHERE %4")
                       .arg(c.name, valueText(c, QStringLiteral("OLD")), valueText(c, QStringLiteral("NEW")),
                            d.distinct(QStringLiteral("OLD.\"%1\"").arg(c.name), QStringLiteral("NEW.\"%1\"").arg(c.name)));
    }
    return sql + QStringLiteral("C.\"CAMPO\", C.\"DE\", C.\"PARA\" FROM (") + changes.join(QLatin1String(" UNION ALL "))
           + QStringLiteral(") C");
}

// The row approves when APROVADO turns to its approving value or DATA_APROVADO is set.
QString approvesOnUpdate(const Dialect& d, const Guarded& t)
{
    // Only the change counts: saving an order that is already 'S' with the same date makes both
    // halves false, so the check is not run again. Going from null to 'S' does count, and clearing
    // the date does not.
    return QStringLiteral("(NEW.\"APROVADO\" = %1 AND %2) OR (NEW.\"DATA_APROVADO\" IS NOT NULL AND %3)")
        .arg(QLatin1String(t.approved), d.distinct(QStringLiteral("OLD.\"APROVADO\""), QLatin1String(t.approved)),
             d.distinct(QStringLiteral("NEW.\"DATA_APROVADO\""), QStringLiteral("OLD.\"DATA_APROVADO\"")));
}

QString approvesOnInsert(const Guarded& t)
{
    // An insert has no OLD to compare with, so a row that arrives approved counts at once.
    return QStringLiteral("NEW.\"APROVADO\" = %1 OR NEW.\"DATA_APROVADO\" IS NOT NULL").arg(QLatin1String(t.approved));
}

// The row (NEW or OLD) belongs to an approved or sent order.
QString bindingOrder(const Dialect& d, const Guarded& t, const char* row)
{
    if (t.order)
        return QStringLiteral("(%1.\"APROVADO\" = 'S' OR %1.\"ENVIADA\" = 1)").arg(QLatin1String(row));
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 O WHERE O.\"ANO_ORDEM_COMPRA\" = %2 AND O.\"NUMERO_ORDEM_COMPRA\" = %3"
                          " AND (O.\"APROVADO\" = 'S' OR O.\"ENVIADA\" = 1))")
        .arg(d.table(QStringLiteral("ORDEM_COMPRA")), d.over(t.year, row), d.over(t.number, row));
}

// Some of the columns differ between OLD and NEW.
QString anyChanged(const Dialect& d, const QStringList& columns)
{
    QStringList changes;
    for (const QString& c : columns)
        changes << d.distinct(QStringLiteral("OLD.\"%1\"").arg(c), QStringLiteral("NEW.\"%1\"").arg(c));
    return changes.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("(") + changes.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

// The update changes what an approved or sent order keeps as it was approved: anything but the
// free columns, and the reopening's columns unless the row is reopened by it.
QString changesBinding(const Dialect& d, const Guarded& t, const std::vector<ColumnInfo>& columns)
{
    const QStringList free = names(t.keys) + names(t.free) + names(t.derived) + names(t.cleared) + names(t.withReopening);
    QStringList kept;
    for (const ColumnInfo& c : columns)
        if (!free.contains(c.name)) kept << c.name;
    const QStringList reopening = names(t.cleared) + names(t.withReopening);
    if (reopening.isEmpty())
        return anyChanged(d, kept);
    QStringList reopened;
    for (const QString& c : names(t.cleared)) reopened << QStringLiteral("NEW.\"%1\" IS NULL").arg(c);
    return QStringLiteral("(%1 OR (NOT (%2) AND %3))")
        .arg(anyChanged(d, kept), reopened.join(QLatin1String(" AND ")), anyChanged(d, reopening));
}

// The routine's arguments as SQL text: the year first, then the number.
QString orderKey(const Dialect& d, const Guarded& t, const char* row)
{
    return d.over(t.year, row) + QStringLiteral(", ") + d.over(t.number, row);
}

// The refusal of a moved key, naming the row as it was.
QString keyRefusal(const Dialect& d, const Guarded& t)
{
    return (d.server() ? QStringLiteral("PERFORM ") : QStringLiteral("SELECT "))
           + d.routine(kRecusaChave, QStringLiteral("'%1', %2").arg(QLatin1String(t.table), d.over(t.key, "OLD")));
}

QString sqliteTriggers(const Dialect& d, const Guarded& t, const std::vector<ColumnInfo>& columns)
{
    const QString table = d.table(QLatin1String(t.table));
    const auto trigger = [&](const char* name, const QString& when, const QString& condition, const QString& body) {
        return QStringLiteral("CREATE TRIGGER \"TAURA_MAT.%1#%2\" %3 ON %4%5 BEGIN %6; END;\n")
            .arg(QLatin1String(t.table), QLatin1String(name), when, table,
                 condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition, body);
    };
    QString sql = trigger("HISTORICO_I", QStringLiteral("AFTER INSERT"), {}, historyInsert(d, t, 'I', columns))
                  + trigger("HISTORICO_A", QStringLiteral("AFTER UPDATE"), {}, historyInsert(d, t, 'A', columns))
                  + trigger("HISTORICO_E", QStringLiteral("AFTER DELETE"), {}, historyInsert(d, t, 'E', columns))
                  + trigger("EXCLUSAO", QStringLiteral("BEFORE DELETE"), bindingOrder(d, t, "OLD"),
                            QStringLiteral("SELECT ") + d.routine(kConfereExclusao, orderKey(d, t, "OLD")));
    sql += trigger("CHAVE", QStringLiteral("BEFORE UPDATE"), anyChanged(d, names(t.keys)), keyRefusal(d, t))
           + trigger("ALTERACAO_A", QStringLiteral("BEFORE UPDATE"),
                     changesBinding(d, t, columns) + QStringLiteral(" AND ") + bindingOrder(d, t, "OLD"),
                     QStringLiteral("SELECT ") + d.routine(kConfereAlteracao, orderKey(d, t, "OLD")));
    if (!t.order)
        sql += trigger("ALTERACAO_I", QStringLiteral("BEFORE INSERT"), bindingOrder(d, t, "NEW"),
                       QStringLiteral("SELECT ") + d.routine(kConfereAlteracao, orderKey(d, t, "NEW")));
    if (t.approved) {
        const QString check = QStringLiteral("SELECT ") + d.routine(kConfereAprovacao, orderKey(d, t, "NEW"));
        sql += trigger("APROVACAO_I", QStringLiteral("AFTER INSERT"), approvesOnInsert(t), check)
               + trigger("APROVACAO_A", QStringLiteral("AFTER UPDATE"), approvesOnUpdate(d, t), check);
    }
    return sql;
}

QString serverTriggers(const Dialect& d, const Guarded& t, const std::vector<ColumnInfo>& columns)
{
    const QString table = d.table(QLatin1String(t.table));
    // The server's own names come first and the session's temporary objects last, so that no
    // temporary type or table of the session stands for one the function means.
    const auto function = [&](const char* name, const QString& body, bool definer) {
        const QString function = QStringLiteral("\"TAURA_MAT\".\"%1#%2\"").arg(QLatin1String(t.table), QLatin1String(name));
        return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS pg_catalog.trigger LANGUAGE plpgsql%2"
                              " SET search_path = pg_catalog, erpdb, pg_temp AS $guard$\nBEGIN\n%3\nEND\n$guard$;\n"
                              "ALTER FUNCTION %1() OWNER TO \"%4\";\n")
            .arg(function, definer ? QStringLiteral(" SECURITY DEFINER") : QString(), body,
                 QLatin1String(definer ? kHistoryOwner : kGuardOwner));
    };
    const auto trigger = [&](const char* name, const QString& when, const QString& condition) {
        return QStringLiteral("CREATE OR REPLACE TRIGGER \"%1\" %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION \"TAURA_MAT\".\"%5#%1\"();\n")
            .arg(QLatin1String(name), when, table,
                 condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition), QLatin1String(t.table));
    };
    // The history is written with the owner's rights: the sessions may only read it.
    QString sql = function("HISTORICO",
                           QStringLiteral("IF TG_OP = 'INSERT' THEN %1;\nELSIF TG_OP = 'UPDATE' THEN %2;\nELSE %3;\nEND IF;\n"
                                          "RETURN NULL;")
                               .arg(historyInsert(d, t, 'I', columns), historyInsert(d, t, 'A', columns),
                                    historyInsert(d, t, 'E', columns)),
                           true)
                  + trigger("HISTORICO", QStringLiteral("AFTER INSERT OR UPDATE OR DELETE"), {})
                  + function("EXCLUSAO",
                             QStringLiteral("IF %1 THEN PERFORM %2; END IF;\nRETURN OLD;")
                                 .arg(bindingOrder(d, t, "OLD"), d.routine(kConfereExclusao, orderKey(d, t, "OLD"))),
                             false)
                  + trigger("EXCLUSAO", QStringLiteral("BEFORE DELETE"), {});
    // What binds is asked in the function: a trigger's WHEN reads only the row. A row of an
    // order locks the order's row as it reads it, so that another session's approval of the
    // order waits for this change (and then reads what the order became), and this change
    // waits for such an approval (and then sees it).
    const auto refusesOn = [&](const char* row) {
        const QString binding =
            t.order ? bindingOrder(d, t, row)
                    : QStringLiteral("coalesce((SELECT O.\"APROVADO\" = 'S' OR O.\"ENVIADA\" = 1 FROM %1 O"
                                     " WHERE O.\"ANO_ORDEM_COMPRA\" = %2 AND O.\"NUMERO_ORDEM_COMPRA\" = %3 FOR SHARE), false)")
                          .arg(d.table(QStringLiteral("ORDEM_COMPRA")), d.over(t.year, row), d.over(t.number, row));
        return QStringLiteral("IF %1 THEN PERFORM %2; END IF;\nRETURN NEW;")
            .arg(binding, d.routine(kConfereAlteracao, orderKey(d, t, row)));
    };
    sql += function("CHAVE", keyRefusal(d, t) + QStringLiteral(";\nRETURN NEW;"), false)
           + trigger("CHAVE", QStringLiteral("BEFORE UPDATE"), anyChanged(d, names(t.keys)))
           + function("ALTERACAO_A", refusesOn("OLD"), false)
           + trigger("ALTERACAO_A", QStringLiteral("BEFORE UPDATE"), changesBinding(d, t, columns));
    if (!t.order)
        sql += function("ALTERACAO_I", refusesOn("NEW"), false) + trigger("ALTERACAO_I", QStringLiteral("BEFORE INSERT"), {});
    if (t.approved) {
        const QString check = d.routine(kConfereAprovacao, orderKey(d, t, "NEW"));
        sql += function("APROVACAO",
                        QStringLiteral("IF TG_OP = 'INSERT' THEN\n  IF %1 THEN PERFORM %3; END IF;\n"
                                       "ELSIF %2 THEN PERFORM %3;\nEND IF;\nRETURN NULL;")
                            .arg(approvesOnInsert(t), approvesOnUpdate(d, t), check),
                        false)
               + trigger("APROVACAO", QStringLiteral("AFTER INSERT OR UPDATE"), {});
    }
    return sql;
}

// The condition is false for every row, so the query brings the column descriptions without data.
std::vector<ColumnInfo> columnsOf(Session& admin, const Guarded& t)
{
    return admin.open(QStringLiteral("SELECT * FROM TAURA_MAT.%1 WHERE 1 = 0").arg(QLatin1String(t.table)))->columns();
}

// What the history's owner needs to write it, and, while the functions are made, the right to
// own functions in the schema (the server asks it of a new owner).
QString serverOwnersRights(bool during)
{
    const QString owners = QStringLiteral("\"%1\", \"%2\"").arg(QLatin1String(kHistoryOwner), QLatin1String(kGuardOwner));
    if (!during) return QStringLiteral("REVOKE CREATE ON SCHEMA \"TAURA_MAT\" FROM %1;\n").arg(owners);
    return QStringLiteral("GRANT CREATE ON SCHEMA \"TAURA_MAT\" TO %1;\n"
                          "GRANT USAGE ON SCHEMA \"TAURA_MAT\" TO \"%2\";\n"
                          "GRANT INSERT ON \"TAURA_MAT\".\"HISTORICO_ORDEM_COMPRA\" TO \"%2\";\n"
                          "GRANT USAGE ON SEQUENCE \"TAURA_MAT\".\"SQ_HISTORICO_ORDEM_COMPRA\" TO \"%2\";\n"
                          "GRANT SELECT (\"ID_ITEM_COMPRA\", \"ANO_ORDEM_COMPRA\", \"NUMERO_ORDEM_COMPRA\", \"CODIGO_MATERIAL\")"
                          " ON \"TAURA_MAT\".\"ITEM_COMPRA\" TO \"%2\";\n")
        .arg(owners, QLatin1String(kHistoryOwner));
}

}  // namespace

void installOrderTriggers(Session& admin)
{
    const Dialect d(admin.isServer());
    QString script = d.server() ? serverOwnersRights(true) : QString();
    for (const Guarded& t : kGuarded)
        script += d.server() ? serverTriggers(d, t, columnsOf(admin, t)) : sqliteTriggers(d, t, columnsOf(admin, t));
    if (d.server()) script += serverOwnersRights(false);
    admin.runEngineScript(script);
}

namespace {

void dropTriggers(Session& admin, std::initializer_list<const char*> names)
{
    const Dialect d(admin.isServer());
    QString script;
    for (const Guarded& t : kGuarded) {
        const QString table = d.table(QLatin1String(t.table));
        for (const char* name : names)
            script += d.server() ? QStringLiteral("DROP TRIGGER IF EXISTS \"%1\" ON %2;\n").arg(QLatin1String(name), table)
                                 : QStringLiteral("DROP TRIGGER IF EXISTS \"TAURA_MAT.%1#%2\";\n")
                                       .arg(QLatin1String(t.table), QLatin1String(name));
    }
    admin.runEngineScript(script);
}

}  // namespace

void removeOrderTriggers(Session& admin)
{
    dropTriggers(admin, {"HISTORICO", "HISTORICO_I", "HISTORICO_A", "HISTORICO_E", "EXCLUSAO", "APROVACAO", "APROVACAO_I",
                         "APROVACAO_A", "CHAVE", "ALTERACAO_I", "ALTERACAO_A"});
}

void removeFrozenOrderChecks(Session& admin)
{
    dropTriggers(admin, {"CHAVE", "ALTERACAO_I", "ALTERACAO_A"});
}

}  // namespace erp::erpdb::schema
