// The (+) outer join over comma-separated FROM lists, and what Oracle refuses of it.

#include "engine_fixture.h"

namespace erp::erpdb::testing {
namespace {

// Runs three tables of SQL cases against the fixture's purchase schema: joins compared row by row
// as rendered text, queries refused with an Oracle code and a position, and writes that fail and
// must leave the supplier table as it was. Each table has a struct for its cases, a fixture class
// and one parameterized test, so a new case is one more entry. SetUp runs before each case, which
// therefore starts from the fixture's original data.
struct JoinCase {
    const char* name;
    const char* sql;
    const char* expected;
};

// EngineFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class OuterJoinTest : public EngineFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(OuterJoinTest, KeepsTheRowsOracleKeeps)
{
    // The text depends on the order of the rows, so a case that returns more than one row needs an
    // ORDER BY.
    EXPECT_EQ(run(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().expected)) << GetParam().sql;
}

// The (+) marks the side that may have no matching row. Written with it, a constant condition
// belongs to the join: order 1 has supplier ACME, which fails FORMA_ENVIO_COTACAO(+) = 'W', and
// stays with a NULL name. Written without it, the condition filters the joined rows: F.NOME IS
// NULL leaves only order 3, which has no supplier. In the chain, a material is optional to its
// item and the type optional to that material, although the FROM list names the type before the
// material.
const JoinCase kJoinCases[] = {
    {"OptionalOnTheLeft",
     "SELECT M.NOME, BTM.DESCRICAO FROM TAURA_MAT.MATERIAL M, TAURA_MAT.BRC_TIPO_MATERIAL BTM"
     " WHERE BTM.ID_TIPO_MATERIAL_BRC (+) = M.ID_TIPO_MATERIAL_BRC ORDER BY M.CODIGO_MATERIAL",
     "'Parafuso'|'Rastreado';'Porca'|NULL;'Arruela'|NULL"},
    {"OptionalListedFirst",
     "SELECT O.NUMERO_ORDEM_COMPRA, F.NOME FROM TAURA_MAT.FORNECEDOR F, TAURA_MAT.ORDEM_COMPRA O"
     " WHERE O.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR(+) ORDER BY 1",
     "1|'ACME Ltda';2|'Beta SA';3|NULL"},
    {"ConstantConditionOnOptionalSide",
     "SELECT O.NUMERO_ORDEM_COMPRA, F.NOME FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F"
     " WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR AND F.FORMA_ENVIO_COTACAO(+) = 'W' ORDER BY 1",
     "1|NULL;2|'Beta SA';3|NULL"},
    {"ChainOfOptionalTables",
     "SELECT I.ID_ITEM_COMPRA, M.NOME, B.DESCRICAO FROM TAURA_MAT.ITEM_COMPRA I, TAURA_MAT.BRC_TIPO_MATERIAL B,"
     " TAURA_MAT.MATERIAL M WHERE B.ID_TIPO_MATERIAL_BRC(+) = M.ID_TIPO_MATERIAL_BRC"
     " AND M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL ORDER BY 1",
     "1|'Parafuso'|'Rastreado';2|'Porca'|NULL;3|'Arruela'|NULL"},
    {"SeveralOptionalTables",
     "SELECT O.NUMERO_ORDEM_COMPRA, F.NOME, E.RAZAO_SOCIAL FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F,"
     " TAURA_FIS.EMPRESA E WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR AND E.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA"
     " AND E.RAZAO_SOCIAL(+) LIKE 'F%' ORDER BY 1",
     "1|'ACME Ltda'|NULL;2|'Beta SA'|NULL;3|NULL|'Filial Sul'"},
    {"FilterOnOptionalTableStaysAFilter",
     "SELECT O.NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F"
     " WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR AND F.NOME IS NULL",
     "3"},
    {"InnerAndOuterTogether",
     "SELECT I.ID_ITEM_COMPRA, O.OBSERVACAO, B.DESCRICAO FROM TAURA_MAT.ITEM_COMPRA I, TAURA_MAT.ORDEM_COMPRA O,"
     " TAURA_MAT.MATERIAL M, TAURA_MAT.BRC_TIPO_MATERIAL B WHERE O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"
     " AND O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
     " AND B.ID_TIPO_MATERIAL_BRC(+) = M.ID_TIPO_MATERIAL_BRC ORDER BY 1",
     "1|'b'|'Rastreado';2|'b'|NULL;3|NULL|NULL"},
};

// The names in the table become test names, so each must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Joins, OuterJoinTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* sql;
    const char* code;
};

class RefusalTest : public EngineFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsRefusedWithOraclesCodeAndPosition)
{
    // query() has to throw. FAIL returns from the test without throwing, so the handler below
    // cannot swallow it.
    try {
        admin().query(QString::fromUtf8(GetParam().sql));
        FAIL() << "no error for " << GetParam().sql;
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QString::fromUtf8(GetParam().code)) << e.message().toStdString();
        // Lines count from 1, so each refusal in the table has to carry a position in the
        // statement.
        EXPECT_GT(e.line(), 0) << e.message().toStdString();
        // The message itself begins with the code, a colon and a blank, as Oracle writes it.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(GetParam().code) + QLatin1String(": ")));
    }
}

// The first four cases break rules of (+): used under OR; F optional to both O and E; O and F each
// optional to the other, which leaves no table to start from; and mixed with an ANSI JOIN in the
// same query. The rest are names that do not resolve and texts that do not parse. An unknown
// function gives the same ORA-00904 as an unknown column. ROWNUM > 1, for which Oracle itself
// returns no rows, is refused here with ORA-00900.
const RefusalCase kRefusals[] = {
    {"OuterJoinUnderOr",
     "SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR"
     " OR O.ENVIADA = 1",
     "ORA-01719"},
    {"TableOuterJoinedToTwoTables",
     "SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_FIS.EMPRESA E, TAURA_MAT.FORNECEDOR F"
     " WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR AND F.CODIGO_FORNECEDOR(+) = E.CODIGO_EMPRESA",
     "ORA-01417"},
    {"TwoTablesOuterJoinedToEachOther",
     "SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR"
     " AND O.CODIGO_FORNECEDOR(+) = F.CODIGO_FORNECEDOR",
     "ORA-01416"},
    {"OuterJoinWithAnsiJoin",
     "SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O JOIN TAURA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA,"
     " TAURA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR",
     "ORA-25156"},
    {"MissingTable", "SELECT * FROM TAURA_MAT.NAO_EXISTE", "ORA-00942"},
    {"MissingColumn", "SELECT NAO_EXISTE FROM TAURA_MAT.FORNECEDOR", "ORA-00904"},
    {"MissingSequence", "SELECT TAURA_MAT.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", "ORA-02289"},
    {"AmbiguousColumn", "SELECT NOME FROM TAURA_MAT.FORNECEDOR F, TAURA_MAT.MATERIAL M", "ORA-00918"},
    {"MissingExpression", "SELECT FROM DUAL", "ORA-00936"},
    {"UnknownFunction", "SELECT NAO_EXISTE(1) FROM DUAL", "ORA-00904"},
    {"UnterminatedString", "SELECT 'abc FROM DUAL", "ORA-01756"},
    {"TrailingGarbage", "SELECT 1 FROM DUAL WHERE 1 = 1 1", "ORA-00933"},
    {"RownumBeyondLimits", "SELECT 1 FROM TAURA_MAT.FORNECEDOR WHERE ROWNUM > 1", "ORA-00900"},
};

INSTANTIATE_TEST_SUITE_P(Statements, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct RuntimeCase {
    const char* name;
    const char* sql;
    const char* code;
};

// Unlike the refusals, these statements go through execute(), and the test compares the code but
// no position.
class RuntimeErrorTest : public EngineFixture, public ::testing::WithParamInterface<RuntimeCase> {};

TEST_P(RuntimeErrorTest, RaisesOraclesCodeAndChangesNothing)
{
    // Count and sum together reveal a row added or removed and a supplier code changed.
    const QString before = run(QStringLiteral("SELECT COUNT(*), SUM(CODIGO_FORNECEDOR) FROM TAURA_MAT.FORNECEDOR"));
    try {
        admin().execute(QString::fromUtf8(GetParam().sql));
        FAIL() << "no error for " << GetParam().sql;
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), QString::fromUtf8(GetParam().code)) << e.message().toStdString();
    }
    // Read on the same session that ran the statement, so a change left half done would show here
    // even if it were not committed.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*), SUM(CODIGO_FORNECEDOR) FROM TAURA_MAT.FORNECEDOR")), before);
}

// Oracle treats '' as NULL, so inserting it into NOME breaks NOT NULL; the insert reports
// ORA-01400, an update to NULL ORA-01407. DuplicateKey relies on the fixture having a supplier 1,
// ParentKeyMissing on it having no supplier 99. UnboundVariable fails because the test passes no
// binds.
const RuntimeCase kRuntimeErrors[] = {
    {"NullIntoNotNull", "INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (9, '')", "ORA-01400"},
    {"DuplicateKey", "INSERT INTO TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (1, 'Outro')", "ORA-00001"},
    {"ParentKeyMissing",
     "INSERT INTO TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, CODIGO_FORNECEDOR)"
     " VALUES (2025, 9, 1, 99)",
     "ORA-02291"},
    {"DivisionByZero", "UPDATE TAURA_MAT.FORNECEDOR SET CODIGO_FORNECEDOR = CODIGO_FORNECEDOR / 0", "ORA-01476"},
    {"TextIsNoNumber", "UPDATE TAURA_MAT.FORNECEDOR SET CODIGO_FORNECEDOR = TO_NUMBER('abc')", "ORA-01722"},
    {"UnboundVariable", "DELETE FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO", "ORA-01008"},
    {"NotNullOnUpdate", "UPDATE TAURA_MAT.FORNECEDOR SET NOME = NULL", "ORA-01407"},
};

// The prefix Statements is also used for RefusalTest; the two do not clash, because the suite's
// name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Statements, RuntimeErrorTest, ::testing::ValuesIn(kRuntimeErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::testing
