/*
 * Checks the editing life of a query: which events fire in which order, which state follows, and
 * what stays in the row when a handler aborts or a value is refused. A table of cases brings a
 * query into a starting state, attaches a logger to its events, runs one action and compares the
 * joined log. The tests after it look at single rules, such as old values, required fields, record
 * positions and pending updates. They share a two-row ITEM table and a query with cached updates,
 * so a posted change can be observed as pending.
 */
#include "data_fixture.h"

#include <functional>

namespace erp::test {
namespace {

class QueryStateTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec("CREATE TABLE ITEM (ID NUMBER(8) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), OBS CLOB)");
        exec("INSERT INTO ITEM VALUES (1, 'Parafuso', 1.5, NULL)");
        exec("INSERT INTO ITEM VALUES (2, 'Porca', 2.5, NULL)");
        q = query("SELECT ID, NOME, VALOR, OBS FROM ITEM ORDER BY ID");
        q->setCachedUpdates(true);
        q->setUpdateTable(QStringLiteral("ITEM"));
    }

    // Records every event of the query, in order.
    void trace()
    {
        // Pairs the address of each handler with its name, so one loop can fill them all.
        // Assigning replaces a handler that was set earlier, so a test that needs its own handler
        // has to set it after trace().
        const std::pair<Query::Event*, const char*> events[] = {
            {&q->beforeOpen, "beforeOpen"},     {&q->afterOpen, "afterOpen"},
            {&q->beforeClose, "beforeClose"},   {&q->afterClose, "afterClose"},
            {&q->beforeInsert, "beforeInsert"}, {&q->afterInsert, "afterInsert"},
            {&q->beforeEdit, "beforeEdit"},     {&q->afterEdit, "afterEdit"},
            {&q->beforePost, "beforePost"},     {&q->afterPost, "afterPost"},
            {&q->beforeCancel, "beforeCancel"}, {&q->afterCancel, "afterCancel"},
            {&q->beforeDelete, "beforeDelete"}, {&q->afterDelete, "afterDelete"},
            {&q->beforeScroll, "beforeScroll"}, {&q->afterScroll, "afterScroll"},
            {&q->onNewRecord, "onNewRecord"},
        };
        for (const auto& [event, name] : events) {
            // The handler runs long after this loop, so it captures its own copy of the name.
            const QString n = QString::fromLatin1(name);
            *event = [this, n](Query&) { log << n; };
        }
    }

    std::unique_ptr<Query> q;
    QStringList log;
};

struct EventCase {
    const char* name;
    std::function<void(Query&)> before;  // brings the query into the starting state
    std::function<void(Query&)> action;
    const char* events;                  // expected, joined by ','
    DataSetState stateAfter;
};

// QueryStateTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EventOrderTest : public QueryStateTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventOrderTest, FiresInTheToolkitOrder)
{
    const EventCase& c = GetParam();
    // A case with a null function, such as "Open", starts from the closed query.
    if (c.before)
        c.before(*q);
    // Attached after the preparation, so the log holds the action's events and not those of the
    // opening or editing that led up to it.
    trace();
    c.action(*q);
    EXPECT_EQ(log.join(u',').toStdString(), c.events);
    EXPECT_EQ(int(q->state()), int(c.stateAfter));
}

void openIt(Query& q)
{
    q.open();
}

void openAndEdit(Query& q)
{
    q.open();
    q.edit();
}

// Inserting nests its events: beforeInsert, then beforeScroll as the cursor leaves the old row,
// onNewRecord for the defaults, and only then afterInsert and afterScroll. Leaving a row in edit
// resolves it first: a modified one is posted, an untouched one is cancelled. Deleting a row that
// is still being inserted is just a cancel and fires no delete events, and a post while browsing
// fires nothing.
const EventCase kEventCases[] = {
    {"Open", nullptr, openIt, "beforeOpen,afterOpen,afterScroll", DataSetState::Browse},
    {"Close", openIt, [](Query& q) { q.close(); }, "beforeClose,afterClose", DataSetState::Inactive},
    {"Edit", openIt, [](Query& q) { q.edit(); }, "beforeEdit,afterEdit", DataSetState::Edit},
    {"Insert", openIt, [](Query& q) { q.insert(); },
     "beforeInsert,beforeScroll,onNewRecord,afterInsert,afterScroll", DataSetState::Insert},
    {"Append", openIt, [](Query& q) { q.append(); },
     "beforeInsert,beforeScroll,onNewRecord,afterInsert,afterScroll", DataSetState::Insert},
    {"Post", openAndEdit, [](Query& q) { q.fieldByName("NOME").setAsString("X"); q.post(); },
     "beforePost,afterPost", DataSetState::Browse},
    {"Cancel", openAndEdit, [](Query& q) { q.cancel(); }, "beforeCancel,afterCancel", DataSetState::Browse},
    {"Delete", openIt, [](Query& q) { q.deleteRecord(); },
     "beforeDelete,beforeScroll,afterDelete,afterScroll", DataSetState::Browse},
    {"Next", openIt, [](Query& q) { q.next(); }, "beforeScroll,afterScroll", DataSetState::Browse},
    {"NextPostsAModifiedRow", openAndEdit,
     [](Query& q) { q.fieldByName("NOME").setAsString("X"); q.next(); },
     "beforePost,afterPost,beforeScroll,afterScroll", DataSetState::Browse},
    {"NextCancelsAnUntouchedEdit", openAndEdit, [](Query& q) { q.next(); },
     "beforeCancel,afterCancel,beforeScroll,afterScroll", DataSetState::Browse},
    {"InsertWhileEditingPostsFirst", openAndEdit,
     [](Query& q) { q.fieldByName("NOME").setAsString("X"); q.insert(); },
     "beforePost,afterPost,beforeInsert,beforeScroll,onNewRecord,afterInsert,afterScroll", DataSetState::Insert},
    {"DeleteWhileInsertingCancels", [](Query& q) { q.open(); q.insert(); }, [](Query& q) { q.deleteRecord(); },
     "beforeCancel,afterCancel", DataSetState::Browse},
    {"PostInBrowseDoesNothing", openIt, [](Query& q) { q.post(); }, "", DataSetState::Browse},
};

INSTANTIATE_TEST_SUITE_P(Operations, EventOrderTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryStateTest, AbortInBeforePostKeepsTheRowInEditWithTheUsersValues)
{
    q->open();
    // The handler throws before anything is stored, so the edit must survive intact: same state,
    // typed value and modified flag, with no pending update. The user can then correct the row and
    // post again.
    q->beforePost = [](Query&) { abortAction(); };
    q->edit();
    q->fieldByName("NOME").setAsString("Digitado");
    EXPECT_THROW(q->post(), Abort);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Digitado"));
    EXPECT_TRUE(q->modified());
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(QueryStateTest, AbortInBeforeInsertAddsNoRow)
{
    q->open();
    // beforeInsert runs before the row is added, so the abort leaves nothing to undo and the count
    // stays at 2.
    q->beforeInsert = [](Query&) { abortAction(); };
    EXPECT_THROW(q->append(), Abort);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->recordCount(), 2);
}

TEST_F(QueryStateTest, AbortInBeforeDeleteKeepsTheRow)
{
    q->open();
    // The abort has to come before both the removal of the row and the recording of a pending
    // delete.
    q->beforeDelete = [](Query&) { abortAction(); };
    EXPECT_THROW(q->deleteRecord(), Abort);
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(QueryStateTest, ValidateSeesTheNewValueAndARaiseKeepsTheOldOne)
{
    q->open();
    Field& valor = q->fieldByName("VALOR");
    QStringList changes;
    // The handler reads the proposed value through the field itself: during the second assignment
    // asFloat() gives -1. Its throw makes the field fall back to 3.25, and onChange is not called
    // for the refused value, so the list keeps its single entry.
    valor.onValidate = [](Field& f) {
        if (f.asFloat() < 0)
            throw Error(QStringLiteral("negative"));
    };
    valor.onChange = [&](Field& f) { changes << f.asString(); };
    q->edit();
    valor.setAsFloat(3.25);
    EXPECT_THROW(valor.setAsFloat(-1), Error);
    EXPECT_DOUBLE_EQ(valor.asFloat(), 3.25);
    EXPECT_EQ(changes, QStringList{"3,25"});
}

TEST_F(QueryStateTest, SettingAFieldOutsideEditRaises)
{
    q->open();
    // Opening leaves the query in Browse, where a row is read-only until edit(), insert() or
    // append().
    EXPECT_THROW(q->fieldByName("NOME").setAsString("X"), Error);
}

TEST_F(QueryStateTest, RequiredFieldBlocksThePost)
{
    q->open();
    q->fieldByName("NOME").setRequired(true);
    q->append();
    // NOME is left null on purpose; the post must fail because of it, with a message that names
    // the field.
    q->fieldByName("ID").setAsInteger(3);
    try {
        q->post();
        // FAIL() returns from the test, so the state check after the handler runs only when post()
        // has thrown.
        FAIL() << "posted without the required field";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOME"))) << e.what();
    }
    EXPECT_EQ(q->state(), DataSetState::Insert);
}

TEST_F(QueryStateTest, NewRecordDefaultsAreNotTheUsersChanges)
{
    q->open();
    // Values set inside onNewRecord count as defaults: the field reads 9, yet the record is not
    // modified and the old value is still null. Code that asks modified() therefore sees only what
    // came after the defaults.
    q->onNewRecord = [](Query& query) { query.fieldByName("VALOR").setAsFloat(9); };
    q->append();
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 9);
    EXPECT_FALSE(q->modified());
    EXPECT_TRUE(q->fieldByName("VALOR").oldValue().isNull());
}

TEST_F(QueryStateTest, CancellingAnInsertGoesBackToTheRowThatWasCurrent)
{
    q->open();
    q->next();
    // The new row takes position 2 and pushes the row with ID 2 to position 3. Cancelling removes
    // it, and the cursor must land on ID 2 again, not on the first row.
    q->insert();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->recNo(), 2);
    q->cancel();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
}

TEST_F(QueryStateTest, InsertPutsTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    q->open();
    q->next();
    // With ID 2 current, the insert gives 1, 10, 2. The append then ignores the cursor, which is
    // on 10, and adds 20 at the end. The rows keep these positions; the statement's ORDER BY is
    // not applied to them again.
    q->insert();
    q->fieldByName("ID").setAsInteger(10);
    q->post();
    q->append();
    q->fieldByName("ID").setAsInteger(20);
    q->post();
    QStringList ids;
    for (int r = 0; r < q->recordCount(); ++r)
        ids << q->rowValue(r, 0).toString();
    EXPECT_EQ(ids, (QStringList{"1", "10", "2", "20"}));
}

TEST_F(QueryStateTest, EditOnAnEmptyQueryInserts)
{
    // The condition matches no row, so edit() has nothing to change and starts a new record
    // instead.
    q->setSql("SELECT ID, NOME FROM ITEM WHERE ID < 0");
    q->open();
    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Insert);
}

TEST_F(QueryStateTest, OldValueIsTheValueAsReadUntilApplied)
{
    q->open();
    q->edit();
    q->fieldByName("NOME").setAsString("Novo");
    EXPECT_EQ(q->fieldByName("NOME").oldValue().toString(), QStringLiteral("Parafuso"));
    q->post();
    q->edit();
    q->fieldByName("NOME").setAsString("Outro");
    // The second edit starts from "Novo", but the old value remains "Parafuso", the one read from
    // the database. A post alone must not move it, since the update has not been applied yet.
    EXPECT_EQ(q->fieldByName("NOME").oldValue().toString(), QStringLiteral("Parafuso"));
}

TEST_F(QueryStateTest, LargeObjectTracksChangesOfTheCurrentEditOnly)
{
    q->open();
    // The reference is kept across post() and edit(), so the same Field object must serve both
    // edits.
    Field& obs = q->fieldByName("OBS");
    EXPECT_TRUE(obs.isLargeObject());
    q->edit();
    EXPECT_FALSE(obs.modifiedInEdit());
    obs.setAsString("texto longo");
    EXPECT_TRUE(obs.modifiedInEdit());
    q->post();
    EXPECT_FALSE(obs.modifiedInEdit());
    // Unlike the old value, this flag belongs to one edit: the post clears it, and a new edit
    // starts without it although the earlier change is still unapplied.
    q->edit();
    EXPECT_FALSE(obs.modifiedInEdit());
}

TEST_F(QueryStateTest, PostOfAnUnchangedRowRecordsNothing)
{
    q->open();
    q->edit();
    // Writes the value the row already has. The post has to compare contents, not just notice that
    // an assignment took place, to leave nothing pending.
    q->fieldByName("NOME").setAsString("Parafuso");
    q->post();
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(QueryStateTest, NewValueConvertsToTheFieldType)
{
    q->open();
    q->edit();
    // Text is read with a decimal comma, giving 1234.56. Text that is no number raises, while
    // empty text is accepted and makes the numeric field null.
    q->fieldByName("VALOR").setAsString("1234,56");
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 1234.56);
    EXPECT_THROW(q->fieldByName("VALOR").setAsString("abc"), ConversionError);
    q->fieldByName("VALOR").setAsString("");
    EXPECT_TRUE(q->fieldByName("VALOR").isNull());
}

}  // namespace
}  // namespace erp::test
