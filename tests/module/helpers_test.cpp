/*
 * Runs the module's lookup and key-list helpers on a live session and checks both what they return
 * and the exact SQL they send. The fixture connects before each test, the test calls a helper, and
 * the recorder then holds the statements and parameters that went out. Because the recorder keeps
 * collecting, tests that prepare rows through a helper clear it before the call they check. Rows
 * written by InsereClausulaIn() also serve as data for the BuscaValor() and BuscaValores() tests.
 * Company logos are stored through the fixture's administrator session instead.
 */
#include "module/helpers.h"
#include "module_session_fixture.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/erpdb/session.h"

#include <QBuffer>
#include <QImage>

namespace erp {
namespace {

using test::ModuleSessionTest;

class HelpersTest : public ModuleSessionTest {
protected:
    // Every test starts with an open session in company 1 and an empty recorder, which the
    // comparisons of the complete statement list depend on.
    HelpersTest() { connect(); }

    // The session's rows of a key list, read on the module's connection (each session sees
    // only its own rows of the list).
    std::vector<std::vector<Variant>> listRows(int chave)
    {
        Query q(&library.DBXConnection);
        q.setSql(QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = :c"));
        q.paramByName(QStringLiteral("c")).setAsInteger(chave);
        q.open();
        std::vector<std::vector<Variant>> rows;
        for (q.first(); !q.eof(); q.next())
            rows.push_back({q.field(0).value(), q.field(1).value(), q.field(2).value()});
        // This SELECT runs on the module's connection and is recorded too, so it is cleared away.
        // A test must therefore check the helper's own statements before it calls listRows().
        recorder.clear();
        return rows;
    }

    // Writes through the administrator's session, so the update does not appear in the recorder.
    // Company 1 is the one the module's session works in.
    void setLogo(const Variant& bytes)
    {
        fx.admin().execute(QStringLiteral("UPDATE TAURA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1"),
                           {{QStringLiteral("l"), bytes}});
    }
};

TEST_F(HelpersTest, DataHoraServidorReadsSysdate)
{
    // Exact equality is possible because the fixture's server clock stands still.
    EXPECT_EQ(DataHoraServidor(), TDateTime::fromParts(2025, 3, 15, 10, 0, 0));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
}

TEST_F(HelpersTest, UsuarioBancoReadsTheSessionUser)
{
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("COMPRADOR"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("select user \"USER\" from dual")});
}

TEST_F(HelpersTest, EmpresaAtualIsA32BitInteger)
{
    const Variant company = EmpresaAtual();
    EXPECT_EQ(company.type(), Variant::Type::Int32);
    EXPECT_EQ(company, Variant(std::int32_t{1}));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("select TAURA.PKG_TAURA.Get_Empresa EMPRESA from dual")});
}

TEST_F(HelpersTest, BuscaValorWithoutConditionSendsOneLineAndBindsTheKey)
{
    InsereClausulaIn(7, Variant(QStringLiteral("sete")));
    // Drops the INSERT that prepared the row, so the lookup is the only statement counted below.
    recorder.clear();
    const Variant found = BuscaValor(QStringLiteral("TAURA.CLAUSULA_IN"), QStringLiteral("CARACTER"),
                                     QStringLiteral("CHAVE"), Variant(std::int32_t{7}), QString());
    EXPECT_EQ(found, Variant(QStringLiteral("sete")));
    ASSERT_EQ(recorder.statements().size(), 1u);
    const MonitoredStatement& s = recorder.statements()[0];
    // Table and column names are written into the text, and only the key travels as a parameter.
    // With an empty condition there is no second line.
    EXPECT_EQ(s.sql, QStringLiteral("SELECT CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = :1"));
    ASSERT_EQ(s.params.size(), 1u);
    EXPECT_EQ(s.params[0].value, Variant(std::int32_t{7}));
}

TEST_F(HelpersTest, BuscaValorConditionGoesOnASecondLineWithItsBlanks)
{
    InsereClausulaIn(7, Variant(1.0));
    recorder.clear();
    // The condition keeps its outer blanks: " NUMERO = 1 " between the parentheses gives "( NUMERO
    // = 1 )". The parentheses keep an OR inside a condition from widening the match beyond the
    // key.
    BuscaValor(QStringLiteral("TAURA.CLAUSULA_IN"), QStringLiteral("NUMERO"), QStringLiteral("CHAVE"),
               Variant(std::int32_t{7}), QStringLiteral(" NUMERO = 1 "));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral(
                                    "SELECT NUMERO FROM TAURA.CLAUSULA_IN WHERE CHAVE = :1\nAND ( NUMERO = 1 )")});
}

TEST_F(HelpersTest, BuscaValorGivesNullForNoRowAndTextOfTheFirstRow)
{
    InsereClausulaIn(3, Variant(2.5));
    // A second row under the same key must be ignored, not cause an error or change the result.
    InsereClausulaIn(3, Variant(9.0));
    const auto lookup = [](std::int32_t key) {
        return BuscaValor(QStringLiteral("TAURA.CLAUSULA_IN"), QStringLiteral("NUMERO"),
                          QStringLiteral("CHAVE"), Variant(key));
    };
    EXPECT_EQ(lookup(3), Variant(QStringLiteral("2,5")));  // the module's number format
    const Variant none = lookup(4);
    EXPECT_TRUE(none.isNull());
    // Null means that no row was found, and it has to differ from empty text, which means a row
    // whose column is null.
    EXPECT_NE(none, Variant(QString()));
}

TEST_F(HelpersTest, BuscaValorOfANullColumnIsEmptyTextNotNull)
{
    // The row exists but only NUMERO is filled, so CARACTER is null in the database.
    InsereClausulaIn(5, Variant(1.0));
    const Variant found = BuscaValor(QStringLiteral("TAURA.CLAUSULA_IN"), QStringLiteral("CARACTER"),
                                     QStringLiteral("CHAVE"), Variant(std::int32_t{5}));
    EXPECT_EQ(found.type(), Variant::Type::Text);
    EXPECT_EQ(found.toString(), QString());
}

TEST_F(HelpersTest, BuscaValoresListsEveryColumnInOrderNullAsEmptyText)
{
    InsereClausulaIn(8, Variant(42.0));
    // The names in the list are those of the result's columns: "C.NUMERO" comes back as NUMERO
    // without its prefix, and the NVL expression under its alias TRACO.
    const std::optional<NamedValueList> list =
        BuscaValores(QStringLiteral("TAURA.CLAUSULA_IN C"), QStringLiteral("C.NUMERO, C.CARACTER, NVL(C.CARACTER, '-') TRACO"),
                     QStringLiteral("C.CHAVE"), Variant(std::int32_t{8}));
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].name, QStringLiteral("NUMERO"));
    // The value is text in the shortest form, 42.0 becoming "42", while the type beside it still
    // tells that the column is numeric.
    EXPECT_EQ((*list)[0].value, QStringLiteral("42"));
    EXPECT_EQ((*list)[0].type, FieldType::Float);
    EXPECT_EQ((*list)[1].name, QStringLiteral("CARACTER"));
    EXPECT_EQ((*list)[1].value, QString());
    EXPECT_EQ((*list)[2].name, QStringLiteral("TRACO"));
    EXPECT_EQ((*list)[2].value, QStringLiteral("-"));
}

TEST_F(HelpersTest, BuscaValoresGivesNoListForNoRow)
{
    // No row gives no list at all, so a caller must test the result before reading it.
    EXPECT_FALSE(BuscaValores(QStringLiteral("TAURA.CLAUSULA_IN"), QStringLiteral("NUMERO, DATA"),
                              QStringLiteral("CHAVE"), Variant(std::int32_t{99}))
                     .has_value());
}

TEST_F(HelpersTest, BuscaValorDatabaseErrorReachesTheCaller)
{
    // An unknown table raises an error and is not reported as null, which would look like a
    // missing row.
    EXPECT_THROW(BuscaValor(QStringLiteral("TAURA.NAO_EXISTE"), QStringLiteral("X"), QStringLiteral("Y"),
                            Variant(std::int32_t{1})),
                 Error);
}

TEST_F(HelpersTest, ValorConfiguracaoIsTypedAsTheColumnAndNullOnAnEmptyTable)
{
    // Asked before the insert below, while the table has no row.
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("codigo_pais_empresa")).isNull());
    fx.insert(QStringLiteral("TAURA.CONFIG_TAURA"), {{QStringLiteral("ID_CONFIG_TAURA"), Variant(std::int32_t{1})},
                                                    {QStringLiteral("CODIGO_PAIS_EMPRESA"), Variant(std::int32_t{1058})},
                                                    {QStringLiteral("MASCARA_CNPJ"), Variant("99.999.999/9999-99")}});
    // The lookup on the empty table was recorded as well and would otherwise be the first text
    // checked below.
    recorder.clear();
    const Variant pais = ValorConfiguracao(QStringLiteral("codigo_pais_empresa"));
    EXPECT_EQ(pais.type(), Variant::Type::Int32);
    EXPECT_EQ(pais, Variant(std::int32_t{1058}));
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("mascara_cnpj")), Variant("99.999.999/9999-99"));
    // The column name goes into the statement in the caller's own letter case. Only the first text
    // is compared because two lookups have run.
    EXPECT_EQ(recorder.texts().first(), QStringLiteral("SELECT codigo_pais_empresa FROM TAURA.CONFIG_TAURA"));
}

TEST_F(HelpersTest, ProximoSequencialTrimsTheNameAndCounts)
{
    const double first = ProximoSequencial(QStringLiteral("  TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA "));
    const double second = ProximoSequencial(QStringLiteral("TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA"));
    // Both calls must reach the same sequence, which they do only if the blanks around the first
    // name are removed. NEXTVAL then moves it on by one.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(recorder.texts().first(),
              QStringLiteral("SELECT TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL SEQUENCIAL FROM DUAL"));
}

TEST_F(HelpersTest, ProximoSequencialOfAMissingSequenceNamesItTrimmed)
{
    try {
        ProximoSequencial(QStringLiteral(" TAURA_MAT.SQ_NADA  "));
        FAIL() << "no error for a missing sequence";
    } catch (const Error& e) {
        // The whole message is compared, so untrimmed blanks around the name would fail the test.
        EXPECT_EQ(e.message(), QStringLiteral("Sequence TAURA_MAT.SQ_NADA não existe!"));
    }
}

TEST_F(HelpersTest, LimpaClausulaInEmptiesOnlyItsList)
{
    InsereClausulaIn(20, Variant(1.0));
    InsereClausulaIn(21, Variant(2025.0));
    recorder.clear();
    LimpaClausulaIn(20);
    // Checked before listRows(), which empties the recorder.
    ASSERT_EQ(recorder.statements().size(), 1u);
    EXPECT_EQ(recorder.statements()[0].sql, QStringLiteral("DELETE TAURA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    EXPECT_EQ(recorder.statements()[0].params.at(0).name, QStringLiteral("Chave"));
    EXPECT_TRUE(listRows(20).empty());
    // The other key's row must survive, which shows that the DELETE is limited by its key.
    EXPECT_EQ(listRows(21).size(), 1u);
}

struct InsertCase {
    const char* name;
    Variant value;
    // Copied exactly from the statement, including the blank after the parenthesis that the DATA
    // line does not have.
    const char* columnLine;
    int column;  // 0 NUMERO, 1 DATA, 2 CARACTER
};

class InsereClausulaInTest : public HelpersTest, public ::testing::WithParamInterface<InsertCase> {};

// The type of the value alone picks the column. The statement is checked first, then the stored
// row, where exactly one of the three columns may be filled.
TEST_P(InsereClausulaInTest, WritesTheColumnOfTheValuesType)
{
    const InsertCase& c = GetParam();
    InsereClausulaIn(1, c.value);
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("INSERT INTO TAURA.CLAUSULA_IN ( CHAVE , \n")
                                            + QString::fromLatin1(c.columnLine)
                                            + QStringLiteral("\nVALUES ( :CHAVE , :DADOS )")});
    const auto rows = listRows(1);
    ASSERT_EQ(rows.size(), 1u);
    for (int col = 0; col < 3; ++col) {
        // Compared as text because the column may return another type than the one written: an
        // Int32 77 stored in the numeric column still reads "77".
        if (col == c.column)
            EXPECT_EQ(rows[0][col].toString(), c.value.toString()) << "column " << col;
        else
            EXPECT_TRUE(rows[0][col].isNull()) << "column " << col;
    }
}

// Three number types share the NUMERO column. The accented text also shows that characters outside
// ASCII survive the round trip.
const InsertCase kInserts[] = {
    {"Double", Variant(1234.5), "NUMERO ) ", 0},
    {"Int32", Variant(std::int32_t{77}), "NUMERO ) ", 0},
    {"Int16", Variant(std::int16_t{12}), "NUMERO ) ", 0},
    {"DateTime", Variant(TDateTime::fromParts(2025, 3, 1)), "DATA )", 1},
    {"Text", Variant(QStringLiteral("ação")), "CARACTER ) ", 2},
};

INSTANTIATE_TEST_SUITE_P(Types, InsereClausulaInTest, ::testing::ValuesIn(kInserts),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    Variant value;
};

class InsereClausulaInRefusalTest : public HelpersTest, public ::testing::WithParamInterface<RefusedCase> {};

// The type is checked before any SQL is sent, so a refused value leaves neither a row nor a
// recorded statement.
TEST_P(InsereClausulaInRefusalTest, RaisesBeforeAnyStatement)
{
    try {
        InsereClausulaIn(1, GetParam().value);
        FAIL() << "the value was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    EXPECT_TRUE(recorder.statements().empty());
}

// The type decides, not the value: 5 is refused as Int64 or Int8, though it is accepted as Int16
// or Int32.
const RefusedCase kRefused[] = {
    {"Null", Variant()},
    {"Empty", Variant::empty()},
    {"Boolean", Variant(true)},
    {"Int64", Variant(std::int64_t{5})},
    {"SignedByte", Variant(std::int8_t{5})},
    {"Bytes", Variant(QByteArray("ab"))},
};

INSTANTIATE_TEST_SUITE_P(Types, InsereClausulaInRefusalTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpersTest, LogotipoEmpresaLoadsABitmap)
{
    // Unequal sides let the size check notice swapped width and height.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    setLogo(Variant(bmp));

    const std::optional<QImage> logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(4, 3));
    // The bitmap keeps the colour without loss, so the pixel can be compared exactly.
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral(
                                    "SELECT LOGOTIPO FROM TAURA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TAURA.PKG_TAURA.GET_EMPRESA")});
}

TEST_F(HelpersTest, LogotipoEmpresaIsNoneForDataThatIsNoBitmap)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is intact and only its format differs, so the refusal is due to the format and
    // not to damaged data.
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    setLogo(Variant(png));
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

TEST_F(HelpersTest, LogotipoEmpresaIsNoneForANullLogo)
{
    setLogo(Variant());
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

TEST_F(HelpersTest, LogotipoEmpresaSwallowsADatabaseError)
{
    library.DBXConnection.close();
    // With the connection closed and its password wrong, the logo query cannot run. Unlike
    // BuscaValor(), this helper answers with no logo and lets no error out.
    library.DBXConnection.params().set(QStringLiteral("Password"), QStringLiteral("wrong"));
    EXPECT_NO_THROW(EXPECT_FALSE(LogotipoEmpresa().has_value()));
}

}  // namespace
}  // namespace erp
