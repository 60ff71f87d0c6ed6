/*
 * Checks the reading side of a query against SQLite: field types and values after opening,
 * parameters, navigation, searching, display formats and the life of fields across close and
 * reopen. SetUp creates an ITEM table with one column per kind of type and three rows, and the
 * tests count on the exact values and nulls in them. Most tests build a query, bind its
 * parameters, open it and read fields of the current row; statements that change data go through
 * execute() and are checked by reading the table back.
 */
#include "data_fixture.h"

#include "platform/core/format_settings.h"

namespace erp::test {
namespace {

class QueryTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The declared types matter as much as the data, because field types are derived from
        // them: NUMBER(2), NUMBER(4) and NUMBER(8) become Int8, Int16 and Int32.
        exec("CREATE TABLE ITEM (ID NUMBER(8) PRIMARY KEY, NOME VARCHAR2(40), QTD NUMBER(2), "
             "ANO NUMBER(4), VALOR NUMBER(15,2), DATA DATE, OBS CLOB, FOTO BLOB)");
        // Dates are stored as a count of days with the time as its fraction, so 45658.5 is half a
        // day past 45658.
        exec("INSERT INTO ITEM VALUES (1, 'Parafuso', 10, 2025, 1.5, 45658.5, 'longo', X'0102')");
        exec("INSERT INTO ITEM VALUES (2, 'Porca', 20, 2025, 0.25, 45659, NULL, NULL)");
        // Row 3 carries the nulls, in QTD, DATA and both large objects, and the only VALOR large
        // enough to need a thousands separator.
        exec("INSERT INTO ITEM VALUES (3, 'Arruela', NULL, 2024, 1234.5, NULL, NULL, NULL)");
    }
};

TEST_F(QueryTest, OpenFetchesEveryRowWithFieldsTypedByTheMappingRules)
{
    auto q = query("SELECT ID, NOME, QTD, ANO, VALOR, DATA, OBS, FOTO FROM ITEM ORDER BY ID");
    q->open();
    EXPECT_TRUE(q->active());
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName("ID").dataType(), FieldType::Int32);
    EXPECT_EQ(q->fieldByName("NOME").dataType(), FieldType::String);
    EXPECT_EQ(q->fieldByName("NOME").size(), 40);
    EXPECT_EQ(q->fieldByName("QTD").dataType(), FieldType::Int8);
    EXPECT_EQ(q->fieldByName("ANO").dataType(), FieldType::Int16);
    EXPECT_EQ(q->fieldByName("VALOR").dataType(), FieldType::Float);
    EXPECT_EQ(q->fieldByName("DATA").dataType(), FieldType::DateTime);
    EXPECT_EQ(q->fieldByName("OBS").dataType(), FieldType::Memo);
    EXPECT_EQ(q->fieldByName("FOTO").dataType(), FieldType::Blob);

    // The field's declared kind is not enough; the stored value must have the matching variant
    // type as well.
    EXPECT_EQ(q->fieldByName("QTD").asVariant().type(), Variant::Type::Int8);
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Parafuso"));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 1.5);
    EXPECT_EQ(q->fieldByName("VALOR").asString(), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(q->fieldByName("DATA").asDateTime().days, 45658.5);
    EXPECT_EQ(q->fieldByName("OBS").asString(), QStringLiteral("longo"));
    EXPECT_EQ(q->fieldByName("FOTO").asBytes(), QByteArray("\x01\x02", 2));
}

TEST_F(QueryTest, NullsReadAsNullAndZero)
{
    auto q = query("SELECT ID, QTD, DATA FROM ITEM WHERE ID = 3");
    q->open();
    EXPECT_TRUE(q->fieldByName("QTD").isNull());
    // A null reads as 0 or as empty text, so isNull() is the way to tell it from a real zero.
    EXPECT_EQ(q->fieldByName("QTD").asInteger(), 0);
    EXPECT_EQ(q->fieldByName("QTD").asString(), QString());
    EXPECT_TRUE(q->fieldByName("DATA").isNull());
}

TEST_F(QueryTest, FieldByNameIgnoresCaseAndNamesFieldAndQueryWhenMissing)
{
    auto q = query("SELECT ID, NOME FROM ITEM", QStringLiteral("Q_ItemCompra"));
    q->open();
    // Compares addresses: both spellings must lead to the same Field object, not to two with equal
    // contents.
    EXPECT_EQ(&q->fieldByName("nome"), &q->fieldByName("NOME"));
    try {
        q->fieldByName("NAO_EXISTE");
        FAIL() << "no error for a missing field";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Q_ItemCompra"))) << e.what();
    }
}

TEST_F(QueryTest, ANameUsedTwiceIsOneParameterMatchedWithoutCase)
{
    // Both spellings share one value. With 2 bound, ID = 2 and QTD = 20 both point at the second
    // row, so exactly one row comes back.
    auto q = query("SELECT ID FROM ITEM WHERE ID = :CODIGO OR QTD = :codigo * 10 ORDER BY ID");
    ASSERT_EQ(q->params().count(), 1);
    q->paramByName("Codigo").setAsFloat(2);
    q->open();
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
}

TEST_F(QueryTest, NumberedParameterBinds)
{
    auto q = query("SELECT NOME FROM ITEM WHERE ID = :1");
    // The digits after the colon are the parameter's name, and it is looked up as text.
    q->paramByName("1").setValue(std::int32_t(3));
    q->open();
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Arruela"));
}

TEST_F(QueryTest, ChangingTheStatementKeepsValuesOfParametersThatStay)
{
    auto q = query("SELECT NOME FROM ITEM WHERE ID = :ID");
    q->paramByName("ID").setAsInteger(2);
    // ID is not set again. "P%" alone would fit both Parafuso and Porca, so getting Porca shows
    // that ID kept its 2 through the change of statement.
    q->setSql(QStringList{"SELECT NOME FROM ITEM", "WHERE ID = :ID AND NOME LIKE :NOME"});
    ASSERT_EQ(q->params().count(), 2);
    q->paramByName("NOME").setAsString(QStringLiteral("P%"));
    q->open();
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Porca"));
}

TEST_F(QueryTest, IntegerParameterConvertsItsValue)
{
    auto q = query("SELECT NOME FROM ITEM WHERE ID = :ID");
    // The type is set before the value, so the text "2" is converted to an integer for the
    // comparison with ID.
    q->paramByName("ID").setDataType(ParamType::Integer);
    q->paramByName("ID").setValue(QStringLiteral("2"));
    q->open();
    EXPECT_EQ(q->fieldByName("NOME").asString(), QStringLiteral("Porca"));
}

struct DataCase {
    const char* name;
    const char* value;
};

class ParameterValueStaysData : public QueryTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(ParameterValueStaysData, StoredAndFoundAsWritten)
{
    const QString value = QString::fromUtf8(GetParam().value);
    // ID 10 is free, as SetUp uses 1 to 3.
    auto ins = query("INSERT INTO ITEM (ID, NOME) VALUES (10, :NOME)");
    ins->paramByName("NOME").setAsString(value);
    ins->execute();
    EXPECT_EQ(ins->rowsAffected(), 1);

    auto q = query("SELECT ID, NOME FROM ITEM WHERE NOME = :NOME");
    q->paramByName("NOME").setAsString(value);
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("NOME").asString(), value);
    // Three rows from SetUp plus the inserted one. A lower count would mean that part of the value
    // had run as SQL.
    EXPECT_EQ(column("SELECT COUNT(*) FROM ITEM"), QStringList{"4"});
}

// Values whose characters mean something elsewhere: quotes and comment marks in SQL text,
// wildcards in LIKE, and a colon followed by the parameter's own name. The last one checks text
// outside ASCII.
const DataCase kDataCases[] = {
    {"SingleQuote", "O'Brien"},
    {"Percent", "100%"},
    {"LoneWildcard", "%"},
    {"Underscore", "_"},
    {"InjectionAttempt", "x'; DELETE FROM ITEM; --"},
    {"DoubleQuotes", "\"ITEM\""},
    {"ColonName", ":NOME"},
    {"Accents", "Ação Ç"},
};

INSTANTIATE_TEST_SUITE_P(Values, ParameterValueStaysData, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reaching the last row with next() does not set eof; only the attempt to go past it does, and the
// cursor then stays on that row. After two moves the cursor is on ID 3 with eof false, and the
// third sets eof with ID 3 still current. last() and first() set eof and bof at once.
TEST_F(QueryTest, NavigationSetsBofAndEofLikeTheToolkit)
{
    auto q = query("SELECT ID FROM ITEM ORDER BY ID");
    q->open();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 1);
    q->next();
    EXPECT_FALSE(q->bof());
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
    q->next();
    EXPECT_FALSE(q->eof());
    q->next();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 3);
    q->prior();
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 2);
    q->first();
    EXPECT_TRUE(q->bof());
    q->prior();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
    q->last();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 3);
    q->setRecNo(2);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
}

TEST_F(QueryTest, WalkingAllRowsVisitsEachOnce)
{
    auto q = query("SELECT ID FROM ITEM ORDER BY ID");
    q->open();
    QStringList seen;
    // The loop depends on eof staying false while the cursor is on the last row; if it turned true
    // on arrival, row 3 would be skipped.
    for (q->first(); !q->eof(); q->next())
        seen << q->fieldByName("ID").asString();
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
}

TEST_F(QueryTest, EmptyResultIsBofAndEof)
{
    auto q = query("SELECT ID FROM ITEM WHERE ID < 0");
    q->open();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->bof());
    EXPECT_TRUE(q->eof());
    // Record numbers start at 1, so 0 stands for no current row. Reading a field then gives null
    // instead of raising.
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_TRUE(q->fieldByName("ID").isNull());
}

TEST_F(QueryTest, LocateOnSeveralFieldsWithOptions)
{
    auto q = query("SELECT ID, NOME, ANO FROM ITEM ORDER BY ID");
    q->open();
    // Values are matched to the names by position, and all of them must fit the same row.
    EXPECT_TRUE(q->locate("NOME;ANO", {QStringLiteral("Porca"), std::int32_t(2025)}));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
    EXPECT_FALSE(q->locate("NOME;ANO", {QStringLiteral("Porca"), std::int32_t(2024)}));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);  // a miss does not move
    EXPECT_FALSE(q->locate("NOME", {QStringLiteral("arruela")}));
    EXPECT_TRUE(q->locate("NOME", {QStringLiteral("arruela")}, Query::LocateOption::CaseInsensitive));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 3);
    // The cursor is on row 3 here and the match is row 1, so the search must cover rows before the
    // current one too.
    EXPECT_TRUE(q->locate("NOME", {QStringLiteral("Par")}, Query::LocateOption::PartialKey));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
}

TEST_F(QueryTest, BookmarkComesBackToTheSameRow)
{
    auto q = query("SELECT ID FROM ITEM ORDER BY ID");
    q->open();
    q->next();
    const Query::Bookmark mark = q->bookmark();
    q->last();
    EXPECT_TRUE(q->bookmarkValid(mark));
    q->gotoBookmark(mark);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
}

TEST_F(QueryTest, DisplayTextFollowsTheDisplayFormat)
{
    auto q = query("SELECT VALOR, DATA FROM ITEM WHERE ID = 3");
    q->open();
    Field& valor = q->fieldByName("VALOR");
    EXPECT_EQ(valor.displayText(), QStringLiteral("1234,5"));
    // The pattern is written with a comma for thousands and a point for decimals, but the output
    // uses the local signs, the other way round. The zeros force digits, so 1234.5 shows two
    // decimals, while unused # places show nothing.
    valor.setDisplayFormat(QStringLiteral("###,###,##0.00"));
    EXPECT_EQ(valor.displayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(q->fieldByName("DATA").displayText(), QString());
}

TEST_F(QueryTest, RowValueReadsAnyRowWithoutMoving)
{
    auto q = query("SELECT ID, NOME FROM ITEM ORDER BY ID");
    q->open();
    // Rows and columns count from 0 here, unlike recNo(): (2, 1) is NOME of the third row.
    EXPECT_EQ(q->rowValue(2, 1).toString(), QStringLiteral("Arruela"));
    EXPECT_EQ(q->recNo(), 1);
}

TEST_F(QueryTest, TextsOfEverySizeComeBackWhole)
{
    // Short texts share memory, long ones get their own: both must read back unchanged.
    const QString sizes[] = {QString(), QString(3, u'a'), QString(20'000, u'b'), QString(3'000'000, u'ç')};
    // One query object is executed four times with new parameter values; IDs from 100 up keep
    // these rows apart from those of SetUp.
    auto ins = query("INSERT INTO ITEM (ID, OBS) VALUES (:ID, :OBS)");
    for (int i = 0; i < 4; ++i) {
        ins->paramByName("ID").setAsInteger(100 + i);
        ins->paramByName("OBS").setAsMemo(sizes[i]);
        ins->execute();
    }
    auto q = query("SELECT ID, OBS FROM ITEM WHERE ID >= 100 ORDER BY ID");
    q->open();
    // An assertion rather than an expectation, because the loop below reads rows by index and
    // needs all four.
    ASSERT_EQ(q->recordCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q->rowValue(i, 1).toString(), sizes[i]) << "text " << i;
}

TEST_F(QueryTest, ManyRowsKeepTheirValuesAcrossStorageBlocks)
{
    exec("CREATE TABLE SEQ (N NUMBER(8), T VARCHAR2(20), V NUMBER(15,2))");
    // Row X holds the text "rX" and X / 4, or null where X is a multiple of 7, so the expected
    // content of a row can be computed from its number alone.
    exec("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 10000) "
         "INSERT INTO SEQ SELECT X, 'r' || X, CASE WHEN X % 7 = 0 THEN NULL ELSE X / 4.0 END FROM C");
    auto q = query("SELECT N, T, V FROM SEQ ORDER BY N");
    q->open();
    ASSERT_EQ(q->recordCount(), 10000);
    // Picks the first and last rows and both sides of 64 and 4096. Index 6999 is N = 7000, a
    // multiple of 7 and the only one in the list that covers the null branch.
    for (int r : {0, 63, 64, 4095, 4096, 6999, 9999}) {
        const int n = r + 1;
        EXPECT_EQ(q->rowValue(r, 0).toInt(), n);
        EXPECT_EQ(q->rowValue(r, 1).toString(), QStringLiteral("r%1").arg(n));
        EXPECT_EQ(q->rowValue(r, 2).isNull(), n % 7 == 0) << "row " << r;
        if (n % 7 != 0) {
            EXPECT_DOUBLE_EQ(q->rowValue(r, 2).toDouble(), n / 4.0);
        }
    }
}

TEST_F(QueryTest, ExecuteReportsTheRowsTouched)
{
    auto q = query("UPDATE ITEM SET QTD = QTD + 1 WHERE ANO = :ANO");
    q->paramByName("ANO").setAsInteger(2025);
    q->execute();
    EXPECT_EQ(q->rowsAffected(), 2);
    // Rows 1 and 2 have ANO 2025 and go from 10 and 20 to 11 and 21. Row 3 is from 2024 and its
    // null QTD reads as empty text.
    EXPECT_EQ(column("SELECT QTD FROM ITEM ORDER BY ID"), (QStringList{"11", "21", ""}));
}

TEST_F(QueryTest, OpeningAStatementWithoutRowsRaises)
{
    auto q = query("UPDATE ITEM SET QTD = 1 WHERE ID = 1");
    // An UPDATE yields no result set, so open() must raise and leave the query inactive; such
    // statements belong to execute().
    EXPECT_THROW(q->open(), Error);
    EXPECT_FALSE(q->active());
}

TEST_F(QueryTest, ReadingAClosedQueryRaises)
{
    auto q = query("SELECT ID FROM ITEM");
    q->open();
    // The Field object must outlive close(), so the reference stays usable and reading through it
    // ends in an error, not in stale data.
    Field& id = q->fieldByName("ID");
    q->close();
    EXPECT_THROW(id.value(), Error);
}

TEST_F(QueryTest, ReopeningKeepsFieldSettings)
{
    auto q = query("SELECT ID, VALOR FROM ITEM");
    q->open();
    // These settings are made on fields of the first opening. Reopening must keep them, or code
    // that configures its fields once would lose formats and key flags at the next refresh.
    q->fieldByName("VALOR").setDisplayFormat(QStringLiteral("0.00"));
    q->fieldByName("ID").setFlags(FieldFlag::InKey | FieldFlag::InUpdate);
    q->close();
    q->open();
    EXPECT_EQ(q->fieldByName("VALOR").displayFormat(), QStringLiteral("0.00"));
    EXPECT_TRUE(q->fieldByName("ID").inKey());
}

}  // namespace
}  // namespace erp::test
