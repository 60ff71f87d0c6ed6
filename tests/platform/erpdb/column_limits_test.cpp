// Oracle's refusals of values too large for their column, and the blank-padded CHAR, run
// in process (the same table of cases runs through the erpdb tool in erpdb_tool_test.cpp);
// foreign keys that cascade, set null or reference their own table.

#include "column_limit_cases.h"
#include "engine_fixture.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/erpdb/ora_driver.h"

namespace erp::erpdb::testing {
namespace {

class ColumnLimitsTest : public EngineFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    // Joins the first row's fields by tabs, the form of the shared table. Text is taken as it is,
    // because the expected rows carry no quotes; other types go through renderValue. A query
    // without rows gives an empty text.
    QString firstRow(const QString& sql)
    {
        const ResultSet r = admin().query(sql);
        if (r.rows.empty()) return QString();
        QStringList fields;
        for (const Variant& v : r.rows[0])
            fields << (v.type() == Variant::Type::Text ? v.toString() : renderValue(v));
        return fields.join(QLatin1Char('\t'));
    }
};

TEST_P(ColumnLimitsTest, RefusesAndStoresAsOracle)
{
    const LimitCase& c = GetParam();
    admin().execute(QString::fromUtf8(kLimitTable));
    admin().execute(QString::fromUtf8(kLimitRow));
    // Stays empty when the statement succeeds, which equals the "" of those cases, so one
    // comparison covers both outcomes.
    QString error;
    try {
        admin().execute(QString::fromUtf8(c.statement));
    } catch (const EngineError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.statement;
    // Read after a refusal too, to prove that the statement left nothing behind.
    EXPECT_EQ(firstRow(QString::fromUtf8(kLimitCheck)), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(Statements, ColumnLimitsTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A parent, a child of each delete rule, and a tree of rows whose key references its own table.
struct ForeignKeyCase {
    const char* name;
    const char* statement;
    const char* error;  // the code, or "" when the statement succeeds
    // For the SET NULL table the number is of children that still have a parent, not of rows.
    const char* after;  // "children with rule CASCADE|SET NULL|none|tree rows left"
};

void PrintTo(const ForeignKeyCase& c, std::ostream* os) { *os << c.name; }

class ForeignKeyRulesTest : public EngineFixture, public ::testing::WithParamInterface<ForeignKeyCase> {};

TEST_P(ForeignKeyRulesTest, FollowsTheDeclaredRule)
{
    // Parents come before the rows that reference them. Parent 1 has one child under CASCADE and
    // one under SET NULL, parent 2 has only the child without a rule, and the tree is a chain in
    // which 3 hangs from 2 and 2 from 1. Untouched, this counts as 1|1|1|3.
    const char* const setup[] = {
        "CREATE TABLE TAURA_MAT.PAI (ID NUMBER(10) PRIMARY KEY)",
        "CREATE TABLE TAURA_MAT.FILHO_C (ID NUMBER(10) PRIMARY KEY, PAI NUMBER(10),"
        " CONSTRAINT FK_C FOREIGN KEY (PAI) REFERENCES TAURA_MAT.PAI (ID) ON DELETE CASCADE)",
        "CREATE TABLE TAURA_MAT.FILHO_N (ID NUMBER(10) PRIMARY KEY, PAI NUMBER(10) REFERENCES TAURA_MAT.PAI (ID) ON DELETE SET NULL)",
        "CREATE TABLE TAURA_MAT.FILHO_R (ID NUMBER(10) PRIMARY KEY, PAI NUMBER(10) REFERENCES TAURA_MAT.PAI)",
        // A column referencing its own table, declared before the key it references.
        "CREATE TABLE TAURA_MAT.HP (PID NUMBER(10) REFERENCES TAURA_MAT.HP (ID) ON DELETE CASCADE, ID NUMBER(10) PRIMARY KEY)",
        "INSERT INTO TAURA_MAT.PAI VALUES (1)",
        "INSERT INTO TAURA_MAT.PAI VALUES (2)",
        "INSERT INTO TAURA_MAT.FILHO_C VALUES (10, 1)",
        "INSERT INTO TAURA_MAT.FILHO_N VALUES (20, 1)",
        "INSERT INTO TAURA_MAT.FILHO_R VALUES (30, 2)",
        "INSERT INTO TAURA_MAT.HP (ID, PID) VALUES (1, NULL)",
        "INSERT INTO TAURA_MAT.HP (ID, PID) VALUES (2, 1)",
        "INSERT INTO TAURA_MAT.HP (ID, PID) VALUES (3, 2)",
    };
    for (const char* s : setup) admin().execute(QString::fromUtf8(s));
    const ForeignKeyCase& c = GetParam();
    // Remains empty on success, to match the cases without an error.
    QString code;
    try {
        admin().execute(QString::fromUtf8(c.statement));
    } catch (const EngineError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, QString::fromUtf8(c.error)) << c.statement;
    // COUNT(PAI) skips NULLs, so a child whose parent was cleared counts as 0 although its row
    // remains; COUNT(*) would not show the change. The four counts are joined into one text, which
    // is rendered in quotes, hence the quotes added to the expected value.
    EXPECT_EQ(run(QStringLiteral("SELECT (SELECT COUNT(*) FROM TAURA_MAT.FILHO_C) || '|' ||"
                                 " (SELECT COUNT(PAI) FROM TAURA_MAT.FILHO_N) || '|' ||"
                                 " (SELECT COUNT(*) FROM TAURA_MAT.FILHO_R) || '|' || (SELECT COUNT(*) FROM TAURA_MAT.HP)"
                                 " FROM DUAL")),
              QLatin1Char('\'') + QString::fromUtf8(c.after) + QLatin1Char('\''));
}

// Deleting parent 1 removes the cascading child and clears the other, giving 0|0|1|3. Deleting
// tree row 1 takes 2 and then 3 with it and leaves 0, while starting at row 2 leaves only row 1.
// The two refused statements keep the starting counts.
INSTANTIATE_TEST_SUITE_P(
    Statements, ForeignKeyRulesTest,
    ::testing::Values(
        ForeignKeyCase{"CascadeDeletesTheChildAndSetNullClearsIt", "DELETE FROM TAURA_MAT.PAI WHERE ID = 1", "", "0|0|1|3"},
        ForeignKeyCase{"WithoutARuleTheChildKeepsItsParent", "DELETE FROM TAURA_MAT.PAI WHERE ID = 2", "ORA-02292",
                       "1|1|1|3"},
        ForeignKeyCase{"CascadeRunsDownATree", "DELETE FROM TAURA_MAT.HP WHERE ID = 1", "", "1|1|1|0"},
        ForeignKeyCase{"ATreeRowNeedsItsParent", "INSERT INTO TAURA_MAT.HP (ID, PID) VALUES (9, 8)", "ORA-02291",
                       "1|1|1|3"},
        ForeignKeyCase{"CascadeInsideABlock", "BEGIN DELETE FROM TAURA_MAT.HP WHERE ID = 2; END;", "", "1|1|1|1"}),
    [](const ::testing::TestParamInfo<ForeignKeyCase>& info) { return std::string(info.param.name); });

// A window's save through the data layer: the cached update that writes a value too long for
// its column fails with Oracle's refusal, the transaction rolls back, and the pending changes
// stay for the user to correct.
class CachedUpdateLimitTest : public EngineFixture {};

// Goes through a failed save, its rollback, the correction and a second save on one open query,
// checking the stored rows after both saves.
TEST_F(CachedUpdateLimitTest, ATooLongValueRollsBackAndKeepsThePendingChanges)
{
    // Comes before open(), which looks for the driver under the DriverID given below.
    registerOraDriver();
    Connection connection;
    // A connection of its own to the fixture's database, so the checks made with run() read the
    // rows from another session.
    connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                          {QStringLiteral("Database"), path()},
                          {QStringLiteral("User_Name"), QStringLiteral("ADMIN")},
                          {QStringLiteral("Password"), adminPassword()}});
    connection.open();
    Query q(&connection);
    q.setSql(QStringLiteral("SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_TOTAL, OBSERVACAO"
                            " FROM TAURA_MAT.ORDEM_COMPRA ORDER BY NUMERO_ORDEM_COMPRA"));
    // From here post() only records a change; nothing is written until applyUpdates().
    q.setCachedUpdates(true);
    q.setUpdateTable(QStringLiteral("TAURA_MAT.ORDEM_COMPRA"));
    // Set before open() so that it runs on this opening. It marks year and number as the key, by
    // which the updates find their row.
    q.afterOpen = [](Query& query) {
        for (const char* key : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA"})
            query.fieldByName(QString::fromLatin1(key)).setFlags(FieldFlag::InUpdate | FieldFlag::InWhere | FieldFlag::InKey);
    };
    q.open();
    q.edit();
    // A valid change on order 1 accompanies the bad one on order 2, so that a partly saved set can
    // be told from a full rollback.
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(9);
    q.post();
    q.next();
    q.edit();
    // One character more than the column's 200.
    q.fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QString(201, QLatin1Char('j')));
    q.post();

    connection.startTransaction();
    try {
        q.applyUpdates();
        FAIL() << "a text longer than its column was written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-12899"));
        EXPECT_TRUE(e.databaseText().contains(QStringLiteral("(actual: 201, maximum: 200)"))) << e.databaseText().toStdString();
    }
    connection.rollback();
    // The valid change must stay pending as well, since the rollback took it out of the database
    // too.
    EXPECT_EQ(q.pendingCount(), 2);
    // NVL shows the empty remark of order 2 as '-', so the row proves that neither change was
    // stored.
    EXPECT_EQ(run(QStringLiteral("SELECT VALOR_TOTAL, NVL(OBSERVACAO, '-') FROM TAURA_MAT.ORDEM_COMPRA"
                                 " WHERE NUMERO_ORDEM_COMPRA IN (1, 2) ORDER BY NUMERO_ORDEM_COMPRA")),
              QStringLiteral("100.5|'b';50.25|'-'"));

    // The query still stands on order 2, so only the remark is corrected; the change to order 1 is
    // not entered again.
    q.edit();
    q.fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QStringLiteral("curta"));
    q.post();
    connection.startTransaction();
    q.applyUpdates();
    connection.commit();
    // Called after the database commit, so the cached changes are not settled before the rows are
    // kept.
    q.commitUpdates();
    // The 9 entered before the failure arrives together with the corrected text.
    EXPECT_EQ(run(QStringLiteral("SELECT VALOR_TOTAL, OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA"
                                 " WHERE NUMERO_ORDEM_COMPRA IN (1, 2) ORDER BY NUMERO_ORDEM_COMPRA")),
              QStringLiteral("9|'b';50.25|'curta'"));
}

class ForeignKeyDdl : public EngineFixture {};

// The missing parent is reported when the table is created, not at the first insert into it.
TEST_F(ForeignKeyDdl, AReferenceToAMissingTableIsRefused)
{
    try {
        admin().execute(QStringLiteral("CREATE TABLE TAURA_MAT.ORFAO (ID NUMBER(10) REFERENCES TAURA_MAT.NADA (ID))"));
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ORA-00942"));
    }
}

}  // namespace
}  // namespace erp::erpdb::testing
