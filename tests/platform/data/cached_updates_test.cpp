/*
 * Runs a query with cached updates against a real SQLite table and checks what is held back, what
 * reaches the database and what remains after success, failure or cancelling. Each test starts on
 * an open query standing on the first of three rows. Changes made by edit, append or deleteRecord
 * wait until applyUpdates writes them, and commitUpdates then makes the written rows the new
 * baseline. The table is read separately through the connection to see what is stored, and a
 * statement recorder shows what was sent. Two parameterised suites alter the table behind the
 * query to provoke conflicts.
 */
#include "data_fixture.h"

#include "platform/data/transaction.h"

namespace erp::test {
namespace {

// The order browser's shape: rows read through a join (a view would do the same), written to
// one table; the joined description is neither written nor used to find rows.
class CachedUpdatesTest : public DataFixture {
protected:
    // The base goes first because it opens the connection. The afterOpen handler is assigned
    // before open(), so the field flags are in place when a test makes its first change.
    void SetUp() override
    {
        DataFixture::SetUp();
        exec("CREATE TABLE GRUPO (CODIGO NUMBER(4) PRIMARY KEY, DESCRICAO VARCHAR2(40))");
        // The unique NOME lets a test make one write of several fail: giving the second row the
        // name 'Arruela' collides with the third.
        exec("CREATE TABLE ITEM (ANO NUMBER(4), NUMERO NUMBER(8), NOME VARCHAR2(40) UNIQUE, "
             "VALOR NUMBER(15,2), GRUPO NUMBER(4), PRIMARY KEY (ANO, NUMERO))");
        exec("INSERT INTO GRUPO VALUES (1, 'Fixação')");
        exec("INSERT INTO ITEM VALUES (2025, 1, 'Parafuso', 1.5, 1)");
        exec("INSERT INTO ITEM VALUES (2025, 2, 'Porca', 2.5, 1)");
        exec("INSERT INTO ITEM VALUES (2025, 3, 'Arruela', 3.5, 1)");
        // The ordering fixes the positions the tests count on: row 0 is NUMERO 1, next() leads to
        // 2 and last() to 3. Column 1 is NUMERO and column 2 is NOME.
        q = query("SELECT I.ANO, I.NUMERO, I.NOME, I.VALOR, I.GRUPO, G.DESCRICAO FROM ITEM I "
                  "LEFT JOIN GRUPO G ON G.CODIGO = I.GRUPO ORDER BY I.NUMERO",
                  QStringLiteral("MainTable"));
        q->setCachedUpdates(true);
        // The rows come from a join, so the table to write has to be named.
        q->setUpdateTable(QStringLiteral("ITEM"));
        q->afterOpen = [](Query& query) {
            // What the forms do after each open: the key, then the columns the table does not own.
            for (int i = 0; i < query.fieldCount(); ++i) {
                Field& f = query.field(i);
                // Key fields are written, searched by and marked as key. The others lose InWhere,
                // so they do not help to find the row; a column being written is still compared
                // with its old value, as the UPDATE expected for NOME shows.
                if (f.name() == "ANO" || f.name() == "NUMERO")
                    f.setFlags(FieldFlag::InUpdate | FieldFlag::InWhere | FieldFlag::InKey);
                else
                    f.setFlags(f.flags() & ~FieldFlags(FieldFlag::InWhere));
            }
            query.fieldByName("DESCRICAO").setFlags({});
        };
        q->open();
    }

    // Gives the stored rows as NUMERO:NOME:VALOR in order of NUMERO. In SQLite, joining text with
    // NULL yields NULL, so IFNULL keeps a row with an empty column readable: row 4 without VALOR
    // gives "4:Bucha:".
    QStringList table()
    {
        return column("SELECT NUMERO || ':' || IFNULL(NOME, '') || ':' || IFNULL(VALOR, '') FROM ITEM ORDER BY NUMERO");
    }

    // Holds a pointer to the base's connection. Members of the derived class are destroyed before
    // those of the base, so the query goes first.
    std::unique_ptr<Query> q;
};

TEST_F(CachedUpdatesTest, PostAndDeleteOnlyRecordPendingChanges)
{
    // Started only now, so that the statements of SetUp are not in the list and its emptiness
    // speaks for post and deleteRecord alone.
    StatementRecorder recorder(connection.monitor());
    q->edit();
    q->fieldByName("VALOR").setAsFloat(9);
    q->post();
    q->next();
    q->deleteRecord();
    EXPECT_TRUE(recorder.statements().empty());
    EXPECT_EQ(q->pendingCount(), 2);
    // A deleted row leaves the visible rows at once but still counts as pending: one edit and one
    // delete make 2 pending, and 3 - 1 = 2 rows remain visible.
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(table(), (QStringList{"1:Parafuso:1.5", "2:Porca:2.5", "3:Arruela:3.5"}));
}

TEST_F(CachedUpdatesTest, ApplyWritesExactlyTheExpectedStatementsAndRows)
{
    q->edit();
    q->fieldByName("NOME").setAsString("Parafuso sextavado");
    // This field carries no flags, so the value must not appear in the UPDATE expected below.
    q->fieldByName("DESCRICAO").setAsString("ignorada");
    q->post();
    q->next();
    q->deleteRecord();
    q->append();
    q->fieldByName("ANO").setAsInteger(2025);
    q->fieldByName("NUMERO").setAsInteger(4);
    q->fieldByName("NOME").setAsString("Bucha");
    q->fieldByName("VALOR").setAsFloat(0.75);
    q->post();

    StatementRecorder recorder(connection.monitor());
    {
        // The apply joins the caller's transaction instead of opening a second one, hence a single
        // START TRANSACTION and a single COMMIT around the three writes.
        Transaction work(connection);
        q->applyUpdates();
        work.commit();
    }
    // Comes after the commit on purpose: until this call the changes stay pending, so after a
    // rollback they could be applied again.
    q->commitUpdates();

    // The statements follow the order in which the changes were made. The UPDATE names just the
    // changed column, while the INSERT lists all five columns of ITEM, including GRUPO, which was
    // not set. The NOME condition accepts the value as read or the new one, so a row that already
    // holds our value is no conflict.
    EXPECT_EQ(recorder.texts(),
              (QStringList{
                  "START TRANSACTION",
                  "UPDATE ITEM SET NOME = :NEW_NOME WHERE ANO = :OLD_ANO AND NUMERO = :OLD_NUMERO"
                  " AND (NOME = :WAS_NOME OR NOME = :NEW_NOME)",
                  "DELETE FROM ITEM WHERE ANO = :OLD_ANO AND NUMERO = :OLD_NUMERO",
                  "INSERT INTO ITEM (ANO, NUMERO, NOME, VALOR, GRUPO) VALUES (:NEW_ANO, :NEW_NUMERO, :NEW_NOME, "
                  ":NEW_VALOR, :NEW_GRUPO)",
                  "COMMIT",
              }));
    // Statement 0 opens the transaction, so the UPDATE is statement 1. :NEW_NOME stands twice in
    // its text but is passed once, which leaves four parameters: new name, ANO, NUMERO and the
    // name as read.
    const auto& update = recorder.statements()[1].params;
    ASSERT_EQ(update.size(), 4u);
    EXPECT_EQ(update[0].value.toString(), QStringLiteral("Parafuso sextavado"));
    EXPECT_EQ(update[1].value.toInt(), 2025);
    EXPECT_EQ(update[2].value.toInt(), 1);
    EXPECT_EQ(update[3].value.toString(), QStringLiteral("Parafuso"));
    EXPECT_EQ(recorder.statements()[2].params[1].value.toInt(), 2);
    EXPECT_EQ(table(), (QStringList{"1:Parafuso sextavado:1.5", "3:Arruela:3.5", "4:Bucha:0.75"}));
    EXPECT_FALSE(q->updatesPending());
}

// With the key itself changed, SET takes the new 10 and WHERE the 1 that was read; a search for 10
// would match no row.
TEST_F(CachedUpdatesTest, RowIsFoundByItsOriginalKey)
{
    q->edit();
    q->fieldByName("NUMERO").setAsInteger(10);
    q->post();
    StatementRecorder recorder(connection.monitor());
    q->applyUpdates();
    q->commitUpdates();
    ASSERT_EQ(recorder.statements().size(), 3u);  // in a transaction of its own
    const MonitoredStatement& update = recorder.statements()[1];
    // NUMERO gets no second condition like the one for NOME, because the key search already
    // demands its old value.
    EXPECT_EQ(update.sql, QStringLiteral("UPDATE ITEM SET NUMERO = :NEW_NUMERO WHERE ANO = :OLD_ANO AND NUMERO = :OLD_NUMERO"));
    EXPECT_EQ(update.params[0].value.toInt(), 10);
    EXPECT_EQ(update.params[2].value.toInt(), 1);
    EXPECT_EQ(table(), (QStringList{"2:Porca:2.5", "3:Arruela:3.5", "10:Parafuso:1.5"}));
}

TEST_F(CachedUpdatesTest, FieldsOutsideTheUpdateAreNeverWritten)
{
    q->fieldByName("VALOR").setFlags({});
    q->edit();
    q->fieldByName("VALOR").setAsFloat(99);
    q->post();
    StatementRecorder recorder(connection.monitor());
    q->applyUpdates();
    // Only an UPDATE is ruled out here; a transaction opened and closed with nothing in it would
    // still pass.
    for (const QString& sql : recorder.texts())  // the only change is in a field not written
        EXPECT_FALSE(sql.startsWith(QStringLiteral("UPDATE"))) << sql.toStdString();
    EXPECT_EQ(table()[0], QStringLiteral("1:Parafuso:1.5"));
}

TEST_F(CachedUpdatesTest, WithoutKeyFieldsAnUpdateCannotFindItsRow)
{
    // With InWhere and InKey gone from both fields, nothing is left to build a condition from. The
    // apply must throw, since an UPDATE without WHERE would change all three rows.
    q->fieldByName("ANO").setFlags(FieldFlag::InUpdate);
    q->fieldByName("NUMERO").setFlags(FieldFlag::InUpdate);
    q->edit();
    q->fieldByName("VALOR").setAsFloat(99);
    q->post();
    EXPECT_THROW(q->applyUpdates(), Error);
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(table()[0], QStringLiteral("1:Parafuso:1.5"));
}

TEST_F(CachedUpdatesTest, FailingApplyKeepsThePendingChangesAndRollsBack)
{
    q->edit();
    q->fieldByName("VALOR").setAsFloat(7);
    q->post();
    q->next();
    q->edit();
    q->fieldByName("NOME").setAsString("Arruela");  // violates the unique name
    q->post();

    connection.startTransaction();
    EXPECT_THROW(q->applyUpdates(), DatabaseError);
    // The transaction was started by the test, so undoing the first row's write is the test's job
    // and not that of applyUpdates.
    connection.rollback();
    // Row 1 stays pending although its own change was valid; dropping it would lose the 7 once the
    // rollback has undone the write.
    EXPECT_EQ(q->pendingCount(), 2);
    EXPECT_EQ(table(), (QStringList{"1:Parafuso:1.5", "2:Porca:2.5", "3:Arruela:3.5"}));

    // The user corrects the row and saves again: everything pending is written.
    q->edit();
    // The query still stands on the second row. This edit joins the change already pending there,
    // and the corrected name replaces the refused one.
    q->fieldByName("NOME").setAsString("Porca M8");
    q->post();
    Transaction work(connection);
    q->applyUpdates();
    work.commit();
    q->commitUpdates();
    EXPECT_EQ(table(), (QStringList{"1:Parafuso:7", "2:Porca M8:2.5", "3:Arruela:3.5"}));
}

TEST_F(CachedUpdatesTest, FailingApplyOutsideATransactionWritesNothing)
{
    // Used to write the first row and keep it pending, so that the next apply wrote it twice.
    q->edit();
    q->fieldByName("VALOR").setAsFloat(7);
    q->post();
    q->next();
    q->edit();
    q->fieldByName("NOME").setAsString("Arruela");
    q->post();
    // Without a transaction around it, applyUpdates has to open its own and roll it back on
    // failure; the next check makes sure none is left open.
    EXPECT_THROW(q->applyUpdates(), DatabaseError);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(q->pendingCount(), 2);
    EXPECT_EQ(table()[0], QStringLiteral("1:Parafuso:1.5"));
}

TEST_F(CachedUpdatesTest, CancelUpdatesBringsADeletedRowBackAtItsPlaceAndDiscardsTheRest)
{
    q->edit();
    q->fieldByName("NOME").setAsString("Mudado");
    q->post();
    q->next();
    q->deleteRecord();
    q->append();
    // ANO can stay empty because the row is cancelled before any INSERT is made.
    q->fieldByName("NUMERO").setAsInteger(4);
    q->post();
    // Three read, one deleted and one appended make 3 again, so the count alone cannot show that
    // the cancel worked; the row texts below do.
    ASSERT_EQ(q->recordCount(), 3);

    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    QStringList rows;
    for (int r = 0; r < q->recordCount(); ++r)
        rows << q->rowValue(r, 1).toString() + u':' + q->rowValue(r, 2).toString();
    EXPECT_EQ(rows, (QStringList{"1:Parafuso", "2:Porca", "3:Arruela"}));
}

TEST_F(CachedUpdatesTest, CancelUpdatesAlsoCancelsTheEditInProgress)
{
    q->edit();
    q->fieldByName("NOME").setAsString("Digitando");
    // There was no post(), so the typed name exists only in the edit in progress, which has to be
    // dropped along with the pending changes.
    q->cancelUpdates();
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Parafuso"));
}

TEST_F(CachedUpdatesTest, DeletingAnInsertedRowLeavesNothingToWrite)
{
    q->append();
    q->fieldByName("NUMERO").setAsInteger(4);
    q->post();
    // The query stands on the appended row after post. The table never held that row, so insert
    // and delete cancel out and no DELETE may be left behind.
    q->deleteRecord();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_F(CachedUpdatesTest, AnInsertedRowEditedAgainIsStillOneInsert)
{
    q->append();
    q->fieldByName("ANO").setAsInteger(2025);
    q->fieldByName("NUMERO").setAsInteger(4);
    q->post();
    q->edit();
    q->fieldByName("NOME").setAsString("Bucha");
    q->post();
    StatementRecorder recorder(connection.monitor());
    q->applyUpdates();
    // The three are START TRANSACTION, one INSERT and COMMIT; keeping the second edit as a change
    // of its own would add an UPDATE.
    ASSERT_EQ(recorder.statements().size(), 3u);
    EXPECT_TRUE(recorder.statements()[1].sql.startsWith(QStringLiteral("INSERT INTO ITEM")));
    EXPECT_EQ(table().last(), QStringLiteral("4:Bucha:"));
}

struct LostCase {
    const char* name;
    bool remove;  // delete the row in the query, otherwise change it
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already derives from.
class LostUpdateTest : public CachedUpdatesTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostUpdateTest, RowGoneFromTheTableRaisesNamingTableAndKey)
{
    // Goes straight to the connection, so the query still shows the row and knows nothing of its
    // removal.
    exec("DELETE FROM ITEM WHERE NUMERO = 1");  // another user
    if (GetParam().remove) {
        q->deleteRecord();
    } else {
        q->edit();
        q->fieldByName("VALOR").setAsFloat(5);
        q->post();
    }
    try {
        // To the database, an UPDATE or DELETE that matches no row is no error, so applyUpdates
        // has to notice the loss itself. The change stays pending afterwards.
        q->applyUpdates();
        FAIL() << "a lost update was reported as success";
    } catch (const LostUpdateError& e) {
        EXPECT_EQ(e.table(), QStringLiteral("ITEM"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ITEM"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NUMERO=1"))) << e.what();
    }
    EXPECT_TRUE(q->updatesPending());
}

const LostCase kLostCases[] = {{"Update", false}, {"Delete", true}};

INSTANTIATE_TEST_SUITE_P(Kinds, LostUpdateTest, ::testing::ValuesIn(kLostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another user stores a change to the row between our read and our save.
struct OtherUserCase {
    const char* name;
    const char* theirs;        // what the other user stored
    const char* ourColumn;     // what we change
    const char* ourValue;
    bool refused;              // our save is refused and nothing of ours is written
    const char* stored;        // the row afterwards
};

class OtherUserTest : public CachedUpdatesTest, public ::testing::WithParamInterface<OtherUserCase> {};

TEST_P(OtherUserTest, OnlyAChangeToAColumnWeWriteRefusesTheSave)
{
    const OtherUserCase& c = GetParam();
    q->edit();
    // The value goes in as text even for VALOR, so "8" depends on the field converting it to a
    // number.
    q->fieldByName(c.ourColumn).setAsString(QString::fromUtf8(c.ourValue));
    q->post();
    // The text is inserted as a bare assignment, which lets a case store NULL or a number as well
    // as a quoted name.
    exec(QStringLiteral("UPDATE ITEM SET %1 WHERE NUMERO = 1").arg(QString::fromUtf8(c.theirs)));
    if (c.refused) {
        EXPECT_THROW(q->applyUpdates(), LostUpdateError);
        EXPECT_TRUE(q->updatesPending());
    } else {
        q->applyUpdates();
        q->commitUpdates();
    }
    EXPECT_EQ(table().first(), QString::fromUtf8(c.stored));
}

// A save passes when each column it writes still holds the value as read or already holds ours.
// SameColumn read Parafuso, writes Rebite and finds Prego, which is neither, so it is refused;
// SameValueAsOurs finds Rebite and passes. OtherColumn writes NOME alone, so their 7 in VALOR
// survives. Numbers need a tolerance wide enough for 1.5000000000000002 against 1.5, yet narrower
// than the cent between 1.5 and 1.51.
const OtherUserCase kOtherUserCases[] = {
    {"SameColumn", "NOME = 'Prego'", "NOME", "Rebite", true, "1:Prego:1.5"},
    {"SameColumnEmptied", "NOME = NULL", "NOME", "Rebite", true, "1::1.5"},
    {"SameNumber", "VALOR = 7", "VALOR", "8", true, "1:Parafuso:7"},
    // The database kept our figure in its own last digits (as it normalises a computed double):
    // nobody changed it.
    {"SameNumberInItsLastDigits", "VALOR = 1.5000000000000002", "VALOR", "8", false, "1:Parafuso:8"},
    {"SameNumberByACent", "VALOR = 1.51", "VALOR", "8", true, "1:Parafuso:1.51"},
    {"OtherColumn", "VALOR = 7", "NOME", "Rebite", false, "1:Rebite:7"},
    {"SameValueAsOurs", "NOME = 'Rebite'", "NOME", "Rebite", false, "1:Rebite:1.5"},
    {"WeEmptyWhatTheyChanged", "NOME = 'Prego'", "NOME", "", true, "1:Prego:1.5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OtherUserTest, ::testing::ValuesIn(kOtherUserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CachedUpdatesTest, CommitUpdatesMakesTheWrittenRowsTheRowsAsRead)
{
    q->edit();
    q->fieldByName("VALOR").setAsFloat(8);
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    // The written 8 is now the old value, so a later edit is compared with it and not with the 1.5
    // first read.
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").oldValue().toDouble(), 8);
    StatementRecorder recorder(connection.monitor());
    // With nothing pending, not even an empty transaction may be sent.
    q->applyUpdates();
    EXPECT_TRUE(recorder.statements().empty());
}

// Regression: a value set as read on a row with a pending change reached the row but not what
// the row was read as, so the row's old value and the save's comparison kept the stale one.
TEST_F(CachedUpdatesTest, AValueSetAsReadOnAChangedRowIsWhatTheRowWasReadAs)
{
    q->edit();
    q->fieldByName("NOME").setAsString("Rebite");
    q->post();
    exec("UPDATE ITEM SET VALOR = 7 WHERE NUMERO = 1");
    const int valor = q->fieldByName("VALOR").index();
    const int nome = q->fieldByName("NOME").index();
    // The pending change concerns NOME alone, so the 7 becomes both the current and the old VALOR.
    // If the old value stayed at 1.5, the save below would find 7 in the table and be refused.
    q->setReadValue(0, valor, Variant(7.0));
    // The name the pending change gave stays; what it is compared with is the name read now.
    q->setReadValue(0, nome, Variant(QStringLiteral("Parafuso")));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 7);
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").oldValue().toDouble(), 7);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Rebite"));
    EXPECT_EQ(q->fieldByName("NOME").oldValue().toString(), QStringLiteral("Parafuso"));
    q->edit();
    q->fieldByName("VALOR").setAsFloat(8);
    q->post();
    q->applyUpdates();
    EXPECT_EQ(table().first(), QStringLiteral("1:Rebite:8"));
}

// A value set as read on the row being edited shows in what was not typed; what was typed stays.
TEST_F(CachedUpdatesTest, AValueSetAsReadOnTheRowInEditShowsWhereNothingWasTyped)
{
    exec("UPDATE ITEM SET VALOR = 7 WHERE NUMERO = 1");
    q->edit();
    q->fieldByName("NOME").setAsString("Rebite");
    q->setReadValue(0, q->fieldByName("VALOR").index(), Variant(7.0));
    q->setReadValue(0, q->fieldByName("NOME").index(), Variant(QStringLiteral("Parafuso")));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 7);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Rebite"));
    // Had the edited row kept 1.5, it would differ from the 7 now taken as read and could pass for
    // a change of ours, overwriting the other user's figure.
    q->post();
    q->applyUpdates();
    EXPECT_EQ(table().first(), QStringLiteral("1:Rebite:7"));
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesPostAndDeleteWriteAtOnce)
{
    // The mode is changed while the query is closed, and reopening reads the rows afresh and runs
    // the afterOpen handler again.
    q->close();
    q->setCachedUpdates(false);
    q->open();
    q->edit();
    q->fieldByName("VALOR").setAsFloat(6);
    q->post();
    q->last();
    q->deleteRecord();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(table(), (QStringList{"1:Parafuso:6", "2:Porca:2.5"}));
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesAFailedPostStaysInEdit)
{
    q->close();
    q->setCachedUpdates(false);
    q->open();
    q->edit();
    q->fieldByName("NOME").setAsString("Porca");
    // Here the write happens inside post(), so the duplicate name is refused at once; with cached
    // updates the same post succeeds and the error comes from applyUpdates. The row stays in edit
    // with its typed text, ready to be corrected.
    EXPECT_THROW(q->post(), DatabaseError);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Porca"));
}

}  // namespace
}  // namespace erp::test
