// Queries that read their rows on demand through the "Ora" driver: a row set at a time, the
// same rows as a whole read, while writes, commits and rollbacks run on the same session
// between two row sets and other sessions write meanwhile.

#include "engine_fixture.h"
#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/erpdb/ora_driver.h"

#include <functional>

namespace erp::erpdb::testing {
namespace {

// Adds 120 suppliers with codes 1001 to 1120 and reads them back through a Query in on-demand
// mode, comparing the rows with the list expected() builds. connection_ carries the query under
// test and the statements run on its own session; admin() is a second session that writes in
// between and checks the table. The tests open a query, read part of the result, move, write or
// close, and then read on. The lower bound :desde keeps the base fixture's own suppliers out of
// the result.
constexpr int kRows = 120;

class OnDemandTest : public EngineFixture {
protected:
    // The base comes first: the inserts need its admin session and the connection needs its
    // database. The driver must be registered before open() looks up the DriverID "Ora".
    void SetUp() override
    {
        EngineFixture::SetUp();
        for (int i = 1; i <= kRows; ++i)
            admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (:c, :n)"),
                            {{QStringLiteral("c"), Variant(1000.0 + i)},
                             {QStringLiteral("n"), QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'))}});
        registerOraDriver();
        connection_.setParams(ParamList{{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                                        {QStringLiteral("Database"), path()},
                                        {QStringLiteral("User_Name"), QStringLiteral("ADMIN")},
                                        {QStringLiteral("Password"), adminPassword()}});
        connection_.open();
    }
    // Reverse order of SetUp: the connection is closed before the base takes down the database it
    // is connected to.
    void TearDown() override
    {
        connection_.close();
        EngineFixture::TearDown();
    }

    // Returns the query unopened, so a test can still change the parameter or set the update
    // table. The ORDER BY on the code makes the order of the rows fixed, which the comparison with
    // expected() relies on.
    std::unique_ptr<Query> onDemand(int rowSet)
    {
        auto q = std::make_unique<Query>(&connection_);
        q->setSql(QStringLiteral("SELECT CODIGO_FORNECEDOR, NOME FROM TAURA_MAT.FORNECEDOR"
                                 " WHERE CODIGO_FORNECEDOR > :desde ORDER BY CODIGO_FORNECEDOR"));
        q->paramByName(QStringLiteral("desde")).setValue(Variant(1000.0));
        q->setFetchMode(Query::FetchMode::OnDemand, rowSet);
        return q;
    }
    // Every row read so far as "code name".
    static QStringList rows(const Query& q)
    {
        QStringList out;
        // recordCount() is the number of rows fetched so far, so a partly read result gives a
        // shorter list.
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.rowValue(r, 0).toString() + u' ' + q.rowValue(r, 1).toString();
        return out;
    }
    // Follows the same formula as the inserts in SetUp: i = 7 gives "1007 F007".
    static QStringList expected()
    {
        QStringList out;
        for (int i = 1; i <= kRows; ++i)
            out << QString::number(1000 + i) + QStringLiteral(" F%1").arg(i, 3, 10, QLatin1Char('0'));
        return out;
    }

    Connection connection_;
};

TEST_F(OnDemandTest, OpenReadsOneRowSetAndFetchMoreTheNextUntilTheResultIsRead)
{
    // One row at a time, two sizes that do not divide 120, exactly the whole result, and more than
    // the whole.
    for (int rowSet : {1, 7, 50, kRows, 500}) {
        SCOPED_TRACE(rowSet);
        auto q = onDemand(rowSet);
        DataSource source;
        // The source is declared after the query and so is destroyed before the data set it points
        // to.
        source.setDataSet(q.get());
        int notices = 0;
        QObject::connect(&source, &DataSource::rowsFetched, [&] { ++notices; });
        q->open();
        EXPECT_EQ(q->recordCount(), std::min(rowSet, kRows));
        // With a row set of exactly 120 the first read comes back full, so the end is not known
        // yet; only at 500 does the first read fall short and show it.
        EXPECT_EQ(q->fetchedAll(), rowSet > kRows);
        int sets = 1;
        // fetchMore() returns the number of rows added, and 0 ends the loop. For a row set of 120
        // the first call already returns 0.
        while (int added = q->fetchMore()) {
            EXPECT_LE(added, rowSet);
            ++sets;
        }
        EXPECT_TRUE(q->fetchedAll());
        // Division rounded up: for 7, (120 + 6) / 7 = 18 sets, the last holding a single row; for
        // 500, 619 / 500 = 1.
        EXPECT_EQ(sets, (kRows + rowSet - 1) / rowSet);
        // Neither the set read by open() nor the final empty fetch sends a notice: 17 notices for
        // a row set of 7, none for 120.
        EXPECT_EQ(notices, sets - 1);
        EXPECT_EQ(rows(*q), expected());
    }
}

TEST_F(OnDemandTest, MovesLocateAndLastReadTheRowsTheyNeed)
{
    auto q = onDemand(10);
    q->open();
    // Record numbers start at 1, so record 35 holds code 1035. It lies beyond the first ten rows,
    // and the move has to fetch up to it.
    q->setRecNo(35);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asInteger(), 1035);
    // The move must not have read the whole result on its way.
    EXPECT_LT(q->recordCount(), kRows);
    // moveBy() returns the number of records moved: 35 + 20 lands on record 55, code 1055.
    EXPECT_EQ(q->moveBy(20), 20);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asInteger(), 1055);
    EXPECT_TRUE(q->locate(QStringLiteral("NOME"), {Variant(QStringLiteral("F101"))}));
    EXPECT_EQ(q->recNo(), 101);
    // A search can fail only after the last row has been looked at, so a miss leaves the result
    // fully read.
    EXPECT_FALSE(q->locate(QStringLiteral("NOME"), {Variant(QStringLiteral("nenhum"))}));
    EXPECT_TRUE(q->fetchedAll());

    // A fresh query, since the failed search has read the first one to its end.
    auto last = onDemand(10);
    last->open();
    last->last();
    EXPECT_TRUE(last->fetchedAll());
    EXPECT_EQ(last->recNo(), kRows);
    EXPECT_EQ(rows(*last), expected());
    // Record 121 does not exist; asking for it raises an error and does not stop at the last row.
    EXPECT_THROW(last->setRecNo(kRows + 1), Error);
}

// What may run on the query's own session, or on another one, between two row sets.
struct Between {
    const char* name;
    // Called with connection_, which also carries the open query, and with the admin session.
    std::function<void(Connection& same, Session& other)> run;
    // Empty stands for NULL, the value the column is reset to before each case.
    QString codigoTexto;  // what supplier 1001's CODIGO_TEXTO holds afterwards
};

TEST_F(OnDemandTest, StatementsBetweenRowSetsLeaveTheRestOfTheResultAsItWas)
{
    const QString update = QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET CODIGO_TEXTO = :t WHERE CODIGO_FORNECEDOR = 1001");
    // Supplier 1001 is in the first row set, already read, and the query does not select
    // CODIGO_TEXTO; the rows expected from it therefore stay the same.
    const auto set = [&](Connection& c, const char* text) {
        c.executeDirect(update, {{QStringLiteral("t"), QString::fromLatin1(text)}});
    };
    const std::vector<Between> cases = {
        {"a write that commits on its own", [&](Connection& c, Session&) { set(c, "a"); }, QStringLiteral("a")},
        {"a transaction that commits",
         [&](Connection& c, Session&) {
             c.startTransaction();
             set(c, "b");
             c.commit();
         },
         QStringLiteral("b")},
        {"a transaction that rolls back",
         [&](Connection& c, Session&) {
             c.startTransaction();
             set(c, "c");
             c.rollback();
         },
         QString()},
        {"a statement that fails",
         [&](Connection& c, Session&) {
             // Code 1001 already exists, so the insert breaks the key and the column is left NULL.
             EXPECT_THROW(c.executeDirect(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME)"
                                                         " VALUES (1001, 'repetido')")),
                          DatabaseError);
         },
         QString()},
        {"another session's write, then one of this session",
         [&](Connection& c, Session& other) {
             // NOME = NOME changes no value but is still a write by the other session, on a
             // supplier outside the query's range.
             other.execute(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET NOME = NOME WHERE CODIGO_FORNECEDOR = 1"));
             set(c, "d");
         },
         QStringLiteral("d")},
    };
    for (const Between& between : cases) {
        SCOPED_TRACE(between.name);
        // Clears the text the previous case left in the column.
        admin().execute(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET CODIGO_TEXTO = NULL"));
        auto q = onDemand(10);
        q->open();
        // 20 of the 120 rows are read when the case's statements run; the other 100 follow after
        // them.
        q->fetchMore();
        between.run(connection_, admin());
        q->fetchAll();
        EXPECT_EQ(rows(*q), expected());
        // NVL turns NULL into '-', and render puts texts in quotes, hence the quotes in the
        // expected value.
        EXPECT_EQ(run(QStringLiteral("SELECT NVL(CODIGO_TEXTO, '-') FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001")),
                  QStringLiteral("'%1'").arg(between.codigoTexto.isEmpty() ? QStringLiteral("-") : between.codigoTexto));
    }
}

TEST_F(OnDemandTest, RowsCommittedBeforeTheReadPointNeitherRepeatNorHideRows)
{
    // Inserts codes 998, 999 and 1000.
    const auto insereAntes = [&](Session& other) {
        // They sort before every row read so far.
        for (int codigo : {1001 - 3, 1001 - 2, 1001 - 1})
            other.execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (%1, 'novo')")
                              .arg(codigo));
    };
    const auto excluiLida = [](Query& q) {
        // Record 5 is supplier 1005, among the 20 rows read by then.
        q.setRecNo(5);
        q.deleteRecord();
    };
    struct Caso {
        const char* name;
        bool outraSessaoInsere;
        bool estaExclui;
    };
    for (const Caso& caso : {Caso{"another session inserts before the read point", true, false},
                             Caso{"this query deletes a row it read", false, true},
                             Caso{"both", true, true}}) {
        SCOPED_TRACE(caso.name);
        // Removes the rows an earlier case inserted; their codes would collide with the new ones.
        admin().execute(QStringLiteral("DELETE FROM TAURA_MAT.FORNECEDOR WHERE NOME = 'novo'"));
        auto q = onDemand(10);
        // Lowered from 1000 so that the new codes 998 to 1000 satisfy the WHERE clause; with the
        // old bound they could not disturb the result.
        q->paramByName(QStringLiteral("desde")).setValue(Variant(900.0));
        // deleteRecord() needs to know the table to delete from and, from the flags set below, the
        // field that identifies the row.
        q->setUpdateTable(QStringLiteral("TAURA_MAT.FORNECEDOR"));
        q->open();
        q->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setFlags(FieldFlag::InKey | FieldFlag::InWhere);
        q->fetchMore();
        QStringList esperadas = expected();
        if (caso.outraSessaoInsere)
            insereAntes(admin());
        if (caso.estaExclui) {
            excluiLida(*q);
            // Index 4 counts from 0 and is record 5, the supplier deleted.
            esperadas.removeAt(4);
        }
        // Continuing by row position would go wrong here. After 20 rows, position 21 is 1018 once
        // three rows were inserted in front, so 1018 to 1020 would repeat; with 1005 deleted it is
        // 1022, and 1021 would be missing.
        q->fetchMore();
        q->fetchAll();
        EXPECT_EQ(rows(*q), esperadas);
        // The row deleted is gone from the table, the new ones are there.
        const QString linhas = run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR > 900"));
        // For "both": 120 + 3 - 1 = 122.
        EXPECT_EQ(linhas, QString::number(kRows + (caso.outraSessaoInsere ? 3 : 0) - (caso.estaExclui ? 1 : 0)));
        // A restored row for the next case.
        if (caso.estaExclui)
            admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (1005, 'F005')"));
    }
}

TEST_F(OnDemandTest, ClosingBeforeTheEndLeavesTheSessionFree)
{
    auto q = onDemand(5);
    q->open();
    // Closed with 5 of 120 rows read; the transaction below then runs on the same session.
    q->close();
    connection_.startTransaction();
    connection_.executeDirect(QStringLiteral("DELETE FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR > 1100"));
    connection_.commit();
    q->open();
    q->fetchAll();
    // The delete took codes 1101 to 1120. Opening again runs the query anew, so it finds the 100
    // rows left.
    EXPECT_EQ(q->recordCount(), 100);
}

}  // namespace
}  // namespace erp::erpdb::testing
