/*
 * Looks for stored data that breaks the schema's rules and describes each kind of fault in a
 * Portuguese sentence. The checks run one after another on the same session and append to one
 * shared list, so an empty list means that nothing was found. Foreign keys and column sizes are
 * taken from the schema scripts, while the references without a key and the pairs of sequence and
 * column are listed here by hand. A query that fails is not a fault: its exception ends the whole
 * check.
 */
#include "platform/erpdb/schema/integrity_check.h"

#include "platform/erpdb/schema/foreign_keys.h"
#include "platform/erpdb/schema/schema_scripts.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/sql/parser.h"

#include <cmath>

namespace erp::erpdb::schema {

namespace {

// References kept without a foreign key because the module stores 0 for "none".
struct SoftReference {
    const char* table;
    const char* column;
    const char* parent;
    const char* parentColumn;
};
// The last entry refers to its own table: an account whose parent is 0 or null passes, and any
// other parent must be an existing account. A new column that stores 0 for "none" has to be added
// here, as the declared keys do not cover it.
constexpr SoftReference kSoftReferences[] = {
    {"TAURA_MAT.ORDEM_COMPRA", "CODIGO_FORNECEDOR", "TAURA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"TAURA_MAT.ORDEM_COMPRA", "CODIGO_INDICE", "TAURA_FIN.INDICE", "CODIGO_INDICE"},
    {"TAURA_MAT.ORDEM_COMPRA", "SEQUENCIAL_LOCAL_ENTREGA", "TAURA_MAT.LOCAL_ENTREGA",
     "SEQUENCIAL_LOCAL_ENTREGA"},
    {"TAURA_MAT.ORDEM_COMPRA", "SEQUENCIAL_TRANSPORTADORA", "TAURA_VEN.TRANSPORTADORA",
     "SEQUENCIAL_TRANSPORTADORA"},
    {"TAURA_MAT.ORDEM_COMPRA", "ID_CONDICAO_PAGAMENTO_COMPRA", "TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA",
     "ID_CONDICAO_PAGAMENTO_COMPRA"},
    {"TAURA_FIS.CONTA_CONTABIL", "CODIGO_CONTA_CONTABIL_PAI", "TAURA_FIS.CONTA_CONTABIL",
     "CODIGO_CONTA_CONTABIL"},
};

// A sequence and a column filled from it: the sequence's next value must lie above everything the
// column holds.
struct SequenceKey {
    const char* sequence;
    const char* table;
    const char* column;
};
// One sequence may feed several columns and then needs an entry for each, as the order's
// sequential and its number do.
constexpr SequenceKey kSequenceKeys[] = {
    {"TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA", "TAURA_MAT.ORDEM_COMPRA", "SEQUENCIAL_ORDEM_COMPRA"},
    {"TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA", "TAURA_MAT.ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA"},
    {"TAURA_MAT.SQ_ITEM_COMPRA", "TAURA_MAT.ITEM_COMPRA", "ID_ITEM_COMPRA"},
    {"TAURA_MAT.SQ_PAGAMENTO_ORDEM", "TAURA_MAT.PAGAMENTO_ORDEM", "ID_PAGAMENTO_ORDEM"},
    {"TAURA_MAT.SQ_ITEM_COMPRA_CUSTO", "TAURA_MAT.ITEM_COMPRA_CUSTO", "ID_ITEM_COMPRA_CUSTO"},
    {"TAURA.SQ_NOTIFICACAO", "TAURA.NOTIFICACAO", "ID_NOTIFICACAO"},
    {"TAURA.SQ_NOTIFICACAO_ANEXO", "TAURA.NOTIFICACAO_ANEXO", "ID_NOTIFICACAO_ANEXO"},
    {"TAURA_GER.SQ_HISTORICO_WORKFLOW", "TAURA_GER.HISTORICO_WORKFLOW", "ID_HISTORICO_WORKFLOW"},
};

// Limits only the rows quoted in a message; the number at its start still counts all of them.
constexpr int kExamples = 5;

// Reads the first column of the first row, or 0 without rows, so it also serves for MAX and
// NEXTVAL queries.
std::int64_t count(Session& s, const QString& sql)
{
    const ResultSet r = s.query(sql);
    return r.rows.empty() ? 0 : r.rows.front().front().toInt();
}

// Counts orphans with one query per reference, so a fault gives the number of rows and not which
// ones they are.
void checkForeignKeys(Session& s, QStringList& faults)
{
    for (const ForeignKey& fk : declaredForeignKeys()) {
        // A row is tested only when all columns of its key are filled; one null among them means
        // that it refers to nothing, as in SQL's usual foreign key rule.
        QStringList present;
        QStringList match;
        // Columns pair by position, so both lists of a key must have the same length and order.
        for (qsizetype i = 0; i < fk.columns.size(); ++i) {
            present.append(QStringLiteral("C.%1 IS NOT NULL").arg(fk.columns[i]));
            match.append(QStringLiteral("P.%1 = C.%2").arg(fk.parentColumns[i], fk.columns[i]));
        }
        const std::int64_t orphans = count(
            s, QStringLiteral("SELECT COUNT(*) FROM %1 C WHERE %2 AND NOT EXISTS"
                              " (SELECT 1 FROM %3 P WHERE %4)")
                   .arg(fk.table, present.join(QStringLiteral(" AND ")), fk.parent,
                        match.join(QStringLiteral(" AND "))));
        if (orphans > 0)
            faults.append(QStringLiteral("%1: %2 linha(s) de %3 (%4) sem linha correspondente em %5")
                              .arg(fk.name)
                              .arg(orphans)
                              .arg(fk.table, fk.columns.join(u','), fk.parent));
    }
    for (const SoftReference& r : kSoftReferences) {
        // Null and 0 both pass as "none". A supplier code of 7 counts as an orphan when no
        // supplier 7 exists.
        const std::int64_t orphans = count(
            s, QStringLiteral("SELECT COUNT(*) FROM %1 C WHERE NVL(C.%2, 0) <> 0 AND NOT EXISTS"
                              " (SELECT 1 FROM %3 P WHERE P.%4 = C.%2)")
                   .arg(QLatin1String(r.table), QLatin1String(r.column), QLatin1String(r.parent),
                        QLatin1String(r.parentColumn)));
        if (orphans > 0)
            faults.append(QStringLiteral("%1.%2: %3 linha(s) sem linha correspondente em %4")
                              .arg(QLatin1String(r.table), QLatin1String(r.column))
                              .arg(orphans)
                              .arg(QLatin1String(r.parent)));
    }
}

// The condition under which a stored value does not fit its column, or empty when the column
// has no size (see sql/column_limits.h: what Oracle refuses).
QString tooLarge(const sql::ColumnDef& c)
{
    const ColumnInfo& t = c.type.info;
    if ((t.type == DbType::Text || t.type == DbType::FixedChar) && t.length > 0)
        return QStringLiteral("LENGTH(%1) > %2").arg(c.name).arg(t.length);
    // A number is rounded to its scale before the comparison, because it is the rounded value that
    // has to fit. With precision 10 and scale 2 the limit is 10^8: 99999999.99 fits, while
    // 99999999.996 rounds up to 100000000 and is counted. Columns without a precision or scale, or
    // with the full 38 digits, are not tested.
    if (t.type == DbType::Number && t.precision > 0 && t.precision < 38 && t.scale != kUnspecifiedScale)
        return QStringLiteral("ROUND(ABS(%1), %2) >= %3")
            .arg(c.name)
            .arg(t.scale)
            .arg(QString::number(std::pow(10.0, t.precision - t.scale), 'g', 17));
    return QString();
}

// Values written around the engine (the demo data's bulk writer) that their column's size
// refuses: one pass over each table, counting per column.
void checkColumnSizes(Session& s, QStringList& faults)
{
    for (const SqlScript& script : schemaScripts()) {
        for (const QString& text : splitStatements(script.text)) {
            // A cheap test that spares the parser the statements that cannot create a table; those
            // that merely mention the word are dropped after parsing.
            if (!text.contains(QLatin1String("TABLE"), Qt::CaseInsensitive))
                continue;
            const sql::Statement statement = sql::parseStatement(text);
            const auto* table = std::get_if<sql::CreateTableStmt>(&statement.body);
            // Temporary tables are left out, since their rows belong to a session and are not part
            // of the stored data.
            if (!table || table->temporary)
                continue;
            QStringList names;
            QStringList counts;
            for (const sql::ColumnDef& c : table->columns) {
                const QString condition = tooLarge(c);
                if (condition.isEmpty())
                    continue;
                // Both lists grow together, so that result column k below belongs to names[k].
                names.append(c.name);
                // A null value makes the condition null and falls to ELSE, so it counts as
                // fitting.
                counts.append(QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition));
            }
            // Without a sized column the SELECT list would be empty and the statement invalid.
            if (counts.isEmpty())
                continue;
            const QString name = table->name.join(u'.');
            const ResultSet r = s.query(QStringLiteral("SELECT %1 FROM %2").arg(counts.join(QStringLiteral(", ")), name));
            for (qsizetype k = 0; k < names.size(); ++k) {
                const std::int64_t n = r.rows.empty() ? 0 : r.rows.front()[std::size_t(k)].toInt();
                if (n > 0)
                    faults.append(QStringLiteral("%1.%2: %3 linha(s) com valor maior que a coluna permite")
                                      .arg(name, names[k])
                                      .arg(n));
            }
        }
    }
}

void checkInstallments(Session& s, QStringList& faults)
{
    // The outer join keeps orders without installments, whose sum is then null. Such an order is
    // skipped while it is open, but once WORKFLOW is 1 or APROVADO is 'S' its sum counts as 0, so
    // that a total other than 0 is a fault.
    const ResultSet wrong = s.query(QStringLiteral(
        "SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, NVL(O.VALOR_TOTAL, 0) TOTAL,"
        "       NVL(P.SOMA, 0) SOMA"
        "  FROM TAURA_MAT.ORDEM_COMPRA O,"
        "       (SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SUM(VALOR_PARCELA) SOMA"
        "          FROM TAURA_MAT.PAGAMENTO_ORDEM"
        "         GROUP BY ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) P"
        " WHERE P.ANO_ORDEM_COMPRA (+) = O.ANO_ORDEM_COMPRA"
        "   AND P.NUMERO_ORDEM_COMPRA (+) = O.NUMERO_ORDEM_COMPRA"
        "   AND (P.SOMA IS NOT NULL OR O.WORKFLOW = 1 OR O.APROVADO = 'S')"
        "   AND ROUND(NVL(P.SOMA, 0), 2) <> ROUND(NVL(O.VALOR_TOTAL, 0), 2)"
        " ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA"));
    if (wrong.rows.empty())
        return;
    QStringList examples;
    for (std::size_t i = 0; i < wrong.rows.size() && i < kExamples; ++i) {
        const auto& r = wrong.rows[i];
        examples.append(QStringLiteral("%1/%2 (total %3, parcelas %4)")
                            .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()));
    }
    faults.append(QStringLiteral("%1 ordem(ns) com parcelas que não somam o total: %2")
                      .arg(wrong.rows.size())
                      .arg(examples.join(QStringLiteral(", "))));
}

// The order e-mails of the notification queue: each carries the order's document, and an
// approved order with an e-mail is marked as sent (a sending writes the three together). A
// reopened order is no longer approved: its e-mail of before stays, rightly unmarked.
void checkOrderEmails(Session& s, QStringList& faults)
{
    const QString kEmailsDeOrdem = QStringLiteral("N.TABELA = 'TAURA_MAT.ORDEM_COMPRA' AND N.TIPO = 'E'");
    // Expects the notification's id and key as the first two columns of the query, and adds a
    // single fault for all its rows.
    const auto report = [&](const QString& sql, const QString& what) {
        const ResultSet r = s.query(sql);
        if (r.rows.empty())
            return;
        QStringList examples;
        for (std::size_t i = 0; i < r.rows.size() && i < kExamples; ++i)
            examples.append(QStringLiteral("notificação %1 (chave %2)").arg(r.rows[i][0].toString(), r.rows[i][1].toString()));
        faults.append(QStringLiteral("%1 e-mail(s) de ordem de compra %2: %3")
                          .arg(r.rows.size())
                          .arg(what, examples.join(QStringLiteral(", "))));
    };
    report(QStringLiteral("SELECT N.ID_NOTIFICACAO, N.CHAVE FROM TAURA.NOTIFICACAO N"
                          " WHERE %1 AND NOT EXISTS"
                          " (SELECT 1 FROM TAURA.NOTIFICACAO_ANEXO A WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO)"
                          " ORDER BY N.ID_NOTIFICACAO")
               .arg(kEmailsDeOrdem),
           QStringLiteral("na fila sem o PDF da ordem"));
    // The key is the order's year and number joined without a separator: 2024 and 57 give 202457.
    // An e-mail whose key matches no order drops out of the join and is not reported here. A null
    // ENVIADA counts as not sent.
    report(QStringLiteral("SELECT N.ID_NOTIFICACAO, N.CHAVE"
                          "  FROM TAURA.NOTIFICACAO N, TAURA_MAT.ORDEM_COMPRA O"
                          " WHERE %1 AND N.CHAVE = O.ANO_ORDEM_COMPRA || O.NUMERO_ORDEM_COMPRA"
                          "   AND O.APROVADO = 'S' AND NVL(O.ENVIADA, 0) <> 1"
                          " ORDER BY N.ID_NOTIFICACAO")
               .arg(kEmailsDeOrdem),
           QStringLiteral("na fila de uma ordem aprovada que não está marcada como enviada"));
}

void checkSequences(Session& s, QStringList& faults)
{
    for (const SequenceKey& k : kSequenceKeys) {
        // An empty table gives 0, which a sequence that starts at 1 passes. The maximum is read
        // before the next value: an order written by another session in between can only push the
        // sequence further up, not cause a false fault.
        const std::int64_t highest = count(s, QStringLiteral("SELECT NVL(MAX(%1), 0) FROM %2")
                                            .arg(QLatin1String(k.column), QLatin1String(k.table)));
        s.startTransaction();
        std::int64_t next = 0;
        try {
            next = count(s, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(QLatin1String(k.sequence)));
        } catch (...) {
            // The transaction must not stay open on the caller's session when the sequence cannot
            // be read; the error then goes on to the caller.
            s.rollback();
            throw;
        }
        s.rollback();
        // Equality is a fault too: with a highest key of 120, a next value of 120 would repeat it,
        // and 121 is the first that passes.
        if (next <= highest)
            faults.append(QStringLiteral("%1: próximo valor %2 não está acima do maior %3.%4 (%5)")
                              .arg(QLatin1String(k.sequence))
                              .arg(next)
                              .arg(QLatin1String(k.table), QLatin1String(k.column))
                              .arg(highest));
    }
}

}  // namespace

QStringList checkIntegrity(Session& admin)
{
    QStringList faults;
    checkForeignKeys(admin, faults);
    checkColumnSizes(admin, faults);
    checkInstallments(admin, faults);
    checkOrderEmails(admin, faults);
    checkSequences(admin, faults);
    return faults;
}

}  // namespace erp::erpdb::schema
