/*
 * Checks what a DataLink and a DataSource report while a query opens, moves, edits, posts and
 * closes. The query over three rows feeds a DataSource, and a link attached to that source appends
 * one entry per callback to a list, so comparing the list fixes both which notices arrive and in
 * what order. The link is attached before the query opens, which is why opening is the first event
 * it can record.
 */
#include "data_fixture.h"

#include "platform/data/data_source.h"

namespace erp::test {
namespace {

// A link that writes down what it is told, as a data-aware control would react.
class RecordingLink : public DataLink {
public:
    QStringList events;
    std::function<void()> onUpdateData;

protected:
    void activeChanged(bool active) override { events << (active ? "active" : "inactive"); }
    void stateChanged(DataSetState) override { events << "state"; }
    // The field may be null, and is then logged as a bare "record:" instead of being dereferenced.
    void recordChanged(Field* field) override { events << "record:" + (field ? field->name() : QString()); }
    void dataSetChanged() override { events << "changed"; }
    void dataSetScrolled(int distance) override { events << QStringLiteral("scrolled:%1").arg(distance); }
    void updateData() override
    {
        // Logged before the hook runs, so this entry comes ahead of whatever the hook's own writes
        // cause.
        events << "updateData";
        if (onUpdateData)
            onUpdateData();
    }
};

class DataSourceTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec("CREATE TABLE T (ID NUMBER(8), NOME VARCHAR2(40))");
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("INSERT INTO T VALUES (%1, 'n%1')").arg(i));
        q = query("SELECT ID, NOME FROM T ORDER BY ID");
        q->setCachedUpdates(true);
        source.setDataSet(q.get());
        link.setDataSource(&source);
    }

    // Members are destroyed in reverse order: the link first, then the source, then the query, all
    // before the connection in the base class.
    std::unique_ptr<Query> q;
    DataSource source;
    RecordingLink link;
};

TEST_F(DataSourceTest, LinksFollowOpenScrollEditAndPost)
{
    q->open();
    q->next();
    q->edit();
    q->fieldByName("NOME").setAsString("x");
    q->post();
    q->close();
    // next() gives "scrolled:1", edit() the first "state", the assignment "record:NOME". post()
    // accounts for three entries: "updateData", the second "state" on the way back to browsing,
    // then "changed".
    EXPECT_EQ(link.events, (QStringList{"active", "scrolled:1", "state", "record:NOME", "updateData", "state",
                                        "changed", "inactive"}));
}

TEST_F(DataSourceTest, UpdateDataLetsTheControlWriteBeforeThePost)
{
    q->open();
    q->edit();
    // Nothing is assigned before post(), so the typed value survives only if post() calls
    // updateData before it settles what the row contains.
    link.onUpdateData = [this] { q->fieldByName("NOME").setAsString("typed"); };
    q->post();
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("typed"));
}

TEST_F(DataSourceTest, DisabledControlsGetOneDataSetChangedAtTheEnd)
{
    q->open();
    link.events.clear();
    // Disabling nests: the first enableControls() undoes one of the two calls and the list stays
    // empty, the second releases the notices. Three edits and posts then collapse into a single
    // "changed".
    q->disableControls();
    q->disableControls();
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName("NOME").setAsString("y");
        q->post();
    }
    q->enableControls();
    EXPECT_TRUE(link.events.isEmpty());
    q->enableControls();
    EXPECT_EQ(link.events, QStringList{"changed"});
}

TEST_F(DataSourceTest, SignalsCarryTheSameNews)
{
    QStringList got;
    QObject receiver;  // goes before got, taking the connections with it
    QObject::connect(&source, &DataSource::activeChanged, &receiver, [&](bool a) { got << (a ? "active" : "inactive"); });
    QObject::connect(&source, &DataSource::dataSetScrolled, &receiver, [&](int d) { got << QString::number(d); });
    q->open();
    // From row 1 to row 3 is a distance of 2.
    q->last();
    EXPECT_EQ(got, (QStringList{"active", "2"}));
}

TEST_F(DataSourceTest, QueryGoneLeavesTheSourceEmpty)
{
    q->open();
    // Destroys the query while the source still refers to it; the source has to drop its pointer,
    // or the link would ask a dead object whether it is active.
    q.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_FALSE(link.active());
}

}  // namespace
}  // namespace erp::test
