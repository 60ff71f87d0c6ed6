// The ERP's Oracle dialect, statement by statement: each row runs one statement on the fixture's
// small schema and compares its result (not its translation) with what Oracle returns.

#include "engine_fixture.h"

namespace erp::erpdb::testing {
namespace {

// One table row. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores, or GoogleTest refuses the suite.
struct DialectCase {
    const char* name;
    const char* sql;
    // Written in the notation of render(): fields joined by |, rows by ;, text in single quotes,
    // dates with their time and a missing value as NULL. Rows are compared in the order they
    // arrive, so a statement that yields several should order them.
    const char* expected;
};

// GoogleTest builds a new fixture for every row, so no row sees another's writes. That is why
// SequenceNextval can expect exactly 100, the sequence's starting number.
class DialectTest : public EngineFixture, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectTest, GivesOraclesResult)
{
    // Both GET_EMPRESA rows expect 7, and the routine reads this package value from the session,
    // so it has to be set before the statement runs. The other rows do not depend on it.
    admin().setPackageValue(QStringLiteral("TESTE.EMPRESA"), Variant(std::int32_t(7)));
    // Both strings are decoded as UTF-8 because names such as Casa Ção occur in data and results.
    // The SQL is streamed so that a failure shows the statement beside the two results.
    EXPECT_EQ(run(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().expected)) << GetParam().sql;
}

// Expected values follow from the rows SetUp inserts and from its clock, pinned to Monday
// 10/03/2025 09:30; changing either changes results here. The order totals 100.50, 50.25 and 7
// give 157.75; the quantities 2, 10 and 1 average 13 / 3, printed to 15 digits. ROUND(-1.005, 2)
// must be -1.01, which needs rounding on decimal digits, since the nearest double lies just short
// of the tie. CODIGO_TEXTO holds '010', so it equals 10 only when compared as a number. Day 69 of
// the year falls in week (69 - 1) / 7 + 1 = 10.
const DialectCase kDialectCases[] = {
    // DUAL, SYSDATE, USER
    {"SysdateFromDual", "SELECT SYSDATE \"Data\" FROM DUAL", "10/03/2025 09:30:00"},
    {"SchemaDual", "SELECT 1 X FROM TAURA.DUAL", "1"},
    {"User", "select user \"USER\" from dual", "'ADMIN'"},
    // NVL, DECODE, CASE
    {"NvlOfNull", "SELECT NVL(NULL, 5) FROM DUAL", "5"},
    {"NvlDateStaysDate", "SELECT NVL(DATA_EMISSAO, SYSDATE) FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 3",
     "10/03/2025 09:30:00"},
    {"DecodeNullMatchesNull", "SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", "'nulo'"},
    {"DecodeDefault",
     "SELECT DECODE(F.FORMA_ENVIO_COTACAO, 'F', 'Impresso', 'W','Web','E-Mail') FORMA_ENVIO FROM TAURA_MAT.FORNECEDOR F"
     " ORDER BY F.CODIGO_FORNECEDOR",
     "'Impresso';'Web';'E-Mail'"},
    {"DecodeBindZeroMeansAll",
     "SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA V WHERE V.CODIGO_EMPRESA = DECODE(0, 0, V.CODIGO_EMPRESA, 0)", "3"},
    {"DecodeOfAggregate", "SELECT DECODE(MIN(O.ENVIADA), 1, 0, 1) ENVIAR_ORDEM FROM TAURA_MAT.ORDEM_COMPRA O", "1"},
    {"DecodeTextColumnWithNumber",
     "SELECT DECODE(CODIGO_TEXTO, 10, 'dez', 'outro') FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1", "'dez'"},
    {"SearchedCase", "SELECT CASE WHEN VALOR_TOTAL > 60 THEN 'alto' ELSE 'baixo' END FROM TAURA_MAT.ORDEM_COMPRA ORDER BY 1",
     "'alto';'baixo';'baixo'"},
    {"SimpleCase", "SELECT CASE ENVIADA WHEN 1 THEN 'S' END FROM TAURA_MAT.ORDEM_COMPRA ORDER BY NUMERO_ORDEM_COMPRA",
     "'S';NULL;NULL"},
    // Oracle's semantics where SQLite differs
    {"EmptyTextIsNull", "SELECT NVL('', 'vazio'), CASE WHEN '' IS NULL THEN 1 ELSE 0 END FROM DUAL", "'vazio'|1"},
    {"ConcatWithNull", "SELECT 'a' || NULL || 'b' FROM DUAL", "'ab'"},
    {"ConcatOfNullsIsNull", "SELECT NULL || NULL FROM DUAL", "NULL"},
    {"ConcatOfNumbersAndDate",
     "SELECT 'n' || 1.5 || '/' || 12 || '/' || -3 || '/' || DATA_EMISSAO || '/' || 0.1 || CODIGO_EMPRESA"
     " FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1",
     "'n1.5/12/-3/01/03/25/.11'"},
    {"ConcatOfNumber", "SELECT '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL FROM TAURA_FIS.EMPRESA"
                       " ORDER BY CODIGO_EMPRESA",
     "'( 01) Matriz';'( 12) Filial Sul'"},
    {"ExactDivision", "SELECT 7 / 2 FROM DUAL", "3.5"},
    {"RoundDecimalValue", "SELECT ROUND(50.025, 2), ROUND(2.5), ROUND(-1.005, 2) FROM DUAL", "50.03|3|-1.01"},
    {"RoundOfProduct", "SELECT ROUND(QUANTIDADE * VALOR_UNITARIO, 2) FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1", "50.25"},
    {"NullsLastAscending", "SELECT OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA ORDER BY OBSERVACAO", "'a';'b';NULL"},
    {"NullsFirstDescending", "SELECT OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA ORDER BY OBSERVACAO DESC", "NULL;'b';'a'"},
    {"ExplicitNullsFirst", "SELECT OBSERVACAO FROM TAURA_MAT.ORDEM_COMPRA ORDER BY OBSERVACAO NULLS FIRST", "NULL;'a';'b'"},
    {"LikeIsCaseSensitive",
     "SELECT (SELECT COUNT(*) FROM TAURA_MAT.FORNECEDOR WHERE NOME LIKE 'acme%'),"
     " (SELECT COUNT(*) FROM TAURA_MAT.FORNECEDOR WHERE NOME LIKE 'ACME%') FROM DUAL",
     "0|1"},
    {"TextColumnComparedWithNumber", "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_TEXTO = 10", "'ACME Ltda'"},
    // Conversions and formats
    {"ToCharKeepsSignBlank", "SELECT TO_CHAR(5, '09') FROM DUAL", "' 05'"},
    {"ToCharFillMode", "SELECT TO_CHAR(1234567.5, 'FM999G999G990D00', 'NLS_NUMERIC_CHARACTERS=,.') FROM DUAL", "'1.234.567,50'"},
    {"ToCharFillModeSmall", "SELECT TO_CHAR(0.5, 'FM999G999G990D00', 'NLS_NUMERIC_CHARACTERS=,.') FROM DUAL", "'0,50'"},
    {"ToCharNegative", "SELECT TO_CHAR(-1234.5, 'FM999G990D00', 'NLS_NUMERIC_CHARACTERS=,.') FROM DUAL", "'-1.234,50'"},
    {"ToCharTooWide", "SELECT TO_CHAR(123, '09') FROM DUAL", "'###'"},
    {"ToCharDate", "SELECT TO_CHAR(SYSDATE, 'DD/MM/RRRR'), TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI') FROM DUAL",
     "'10/03/2025'|'10/03/2025 09:30'"},
    {"ToCharPlainNumber", "SELECT TO_CHAR(0.5), TO_CHAR(12) FROM DUAL", "'.5'|'12'"},
    {"ToNumber", "SELECT TO_NUMBER('12.5') + 1 FROM DUAL", "13.5"},
    {"ToDate", "SELECT TO_DATE('15/04/2025', 'DD/MM/YYYY') FROM DUAL", "15/04/2025 00:00:00"},
    {"TruncDate", "SELECT TRUNC(SYSDATE) FROM DUAL", "10/03/2025 00:00:00"},
    {"DateMinusDate", "SELECT TRUNC(SYSDATE) - DATA_EMISSAO FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1", "9"},
    {"DatePlusDays", "SELECT SYSDATE + 1, SYSDATE - 30 FROM DUAL", "11/03/2025 09:30:00|08/02/2025 09:30:00"},
    {"DateThroughView", "SELECT DATA_REFERENCIA FROM TAURA_MAT.V_ORDEM WHERE NUMERO_ORDEM_COMPRA = 3", "10/03/2025 09:30:00"},
    {"ReplaceChr", "SELECT REPLACE('a' || CHR(10) || 'b', CHR(10), ' ') OBSERVACAO FROM DUAL", "'a b'"},
    {"Substr", "SELECT SUBSTR('abcdef', 2, 3), SUBSTR('abc', 5), SUBSTR('abcdef', -2) FROM DUAL", "'bcd'|NULL|'ef'"},
    {"Trim", "SELECT TRIM('  x  '), TRIM('   ') FROM DUAL", "'x'|NULL"},
    {"TrimWhichSideFrom",
     "SELECT TRIM(LEADING '0' FROM '00120'), TRIM(TRAILING '0' FROM '00120'), TRIM('0' FROM '00120'),"
     " TRIM(BOTH FROM '  x  '), TRIM(LEADING FROM '  x') FROM DUAL",
     "'120'|'0012'|'12'|'x'|'x'"},
    {"InstrOccurrenceAndBackwards",
     "SELECT INSTR('A,B,C', ',', -1), INSTR('A,B,C', ',', 1, 2), INSTR('A,B,C', ',', -1, 2), INSTR('A,B,C', ',', 1, 3),"
     " INSTR('CORPORATE FLOOR', 'OR', 3, 2), INSTR('CORPORATE FLOOR', 'OR', -3, 2), INSTR('abc', 'c', 0) FROM DUAL",
     "4|4|2|0|14|2|0"},
    {"DateDayElements", "SELECT TO_CHAR(SYSDATE, 'D'), TO_CHAR(SYSDATE, 'DY'), TO_CHAR(SYSDATE, 'Day'),"
                       " TO_CHAR(SYSDATE, 'DD/MM dy'), TO_CHAR(SYSDATE, 'DDD') FROM DUAL",
     "'2'|'SEG'|'Segunda-feira'|'10/03 seg'|'069'"},
    {"DateSundayIsFirstDay", "SELECT TO_CHAR(DATE '2025-03-09', 'D DY FMDAY') FROM DUAL", "'1 DOM DOMINGO'"},
    {"DateMonthElements",
     "SELECT TO_CHAR(SYSDATE, 'MON'), TO_CHAR(SYSDATE, 'MONTH') || '|', TO_CHAR(SYSDATE, 'FMMonth'), TO_CHAR(SYSDATE, 'Q'),"
     " TO_CHAR(SYSDATE, 'WW'), TO_CHAR(SYSDATE, 'W') FROM DUAL",
     "'MAR'|'MARÇO    |'|'Março'|'1'|'10'|'2'"},
    {"UnicodeUpperLower", "SELECT UPPER('ação'), LOWER('ÇÃO') FROM DUAL", "'AÇÃO'|'ção'"},
    // Aggregates and analytics
    {"Listagg", "SELECT LISTAGG(NOME, ', ') WITHIN GROUP (ORDER BY NOME DESC) FROM TAURA_MAT.FORNECEDOR",
     "'Casa Ção, Beta SA, ACME Ltda'"},
    {"ListaggPerGroup",
     "SELECT NUMERO_ORDEM_COMPRA, LISTAGG(CODIGO_MATERIAL, '-') WITHIN GROUP (ORDER BY CODIGO_MATERIAL)"
     " FROM TAURA_MAT.ITEM_COMPRA GROUP BY NUMERO_ORDEM_COMPRA ORDER BY 1",
     "1|'10-11';2|'12'"},
    {"AnalyticSumAndCount",
     "SELECT NUMERO_ORDEM_COMPRA, SUM(VALOR_TOTAL) OVER () TOTAL, COUNT(1) OVER () N FROM TAURA_MAT.ORDEM_COMPRA ORDER BY 1",
     "1|157.75|3;2|157.75|3;3|157.75|3"},
    {"AverageOverCount",
     "SELECT DISTINCT (SUM(NVL(QUANTIDADE, 0)) OVER() / COUNT(1) OVER()) MEDIA FROM TAURA_MAT.ITEM_COMPRA", "4.33333333333333"},
    {"GroupByHaving",
     "SELECT NUMERO_ORDEM_COMPRA, SUM(QUANTIDADE) FROM TAURA_MAT.ITEM_COMPRA GROUP BY NUMERO_ORDEM_COMPRA"
     " HAVING SUM(QUANTIDADE) > 5",
     "1|12"},
    // ROWNUM
    {"RownumOnWrappedQuery",
     "SELECT * FROM (SELECT NOME FROM TAURA_MAT.FORNECEDOR ORDER BY NOME DESC) T WHERE ROwNUM = 1", "'Casa Ção'"},
    {"RownumAtMost", "SELECT CODIGO_FORNECEDOR FROM TAURA_MAT.FORNECEDOR WHERE ROWNUM <= 2 ORDER BY 1", "1;2"},
    {"RownumInSelectList", "SELECT ROWNUM LINHA, NOME FROM (SELECT NOME FROM TAURA_MAT.MATERIAL ORDER BY NOME)",
     "1|'Arruela';2|'Parafuso';3|'Porca'"},
    // Sets, sub-queries
    {"UnionAll", "SELECT 'P' TIPO, '%' DESCRICAO FROM DUAL UNION ALL SELECT 'V' TIPO, '$' DESCRICAO FROM DUAL", "'P'|'%';'V'|'$'"},
    {"UnionRemovesDuplicates", "SELECT 1 FROM DUAL UNION SELECT 1 FROM DUAL", "1"},
    {"MinusOrdered", "SELECT CODIGO_MATERIAL FROM TAURA_MAT.MATERIAL MINUS SELECT 11 FROM DUAL ORDER BY 1", "10;12"},
    {"Exists",
     "SELECT NOME FROM TAURA_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O"
     " WHERE O.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR) ORDER BY NOME",
     "'ACME Ltda';'Beta SA'"},
    {"InSubquery",
     "SELECT NOME FROM TAURA_MAT.MATERIAL WHERE CODIGO_MATERIAL IN (SELECT CODIGO_MATERIAL FROM TAURA_MAT.ITEM_COMPRA"
     " WHERE NUMERO_ORDEM_COMPRA = 1) ORDER BY 1",
     "'Parafuso';'Porca'"},
    {"ScalarSubquery", "SELECT (SELECT MAX(VALOR_TOTAL) FROM TAURA_MAT.ORDEM_COMPRA) FROM DUAL", "100.5"},
    {"StarOfAlias", "SELECT 0 SELECIONADO, V.* FROM TAURA_FIS.EMPRESA V WHERE V.CODIGO_EMPRESA = 1", "0|1|'Matriz'"},
    // Schema objects across schemas
    {"ViewWithOuterJoin", "SELECT NUMERO_ORDEM_COMPRA, NOME_FORNECEDOR, SITUACAO FROM TAURA_MAT.V_ORDEM ORDER BY 1",
     "1|'ACME Ltda'|'Enviada';2|'Beta SA'|'Pendente';3|NULL|'Pendente'"},
    {"SequenceNextval", "SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL SEQUENCIAL FROM DUAL", "100"},
    {"RoutineWithoutParentheses", "select TESTE.PKG_TESTE.Get_Empresa EMPRESA from dual", "7"},
    {"RoutineWithParentheses", "SELECT TESTE.PKG_TESTE.GET_EMPRESA() FROM TAURA.DUAL", "7"},
    {"RoutineReturningDate", "SELECT TESTE.PROXIMO_DIA_UTIL(DATE '2025-03-07') FROM DUAL", "10/03/2025 00:00:00"},
    {"RoutineRunningSql", "SELECT TESTE.NOME_FORNECEDOR(CODIGO_FORNECEDOR) FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2",
     "'Beta SA'"},
    {"AnsiJoin",
     "SELECT M.NOME, B.DESCRICAO FROM TAURA_MAT.MATERIAL M LEFT JOIN TAURA_MAT.BRC_TIPO_MATERIAL B"
     " ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC ORDER BY M.CODIGO_MATERIAL",
     "'Parafuso'|'Rastreado';'Porca'|NULL;'Arruela'|NULL"},
};

// The lambda replaces GoogleTest's numeric suffix with the row's name, so one statement can be run
// alone with a filter such as Statements/DialectTest.GivesOraclesResult/ToDate.
INSTANTIATE_TEST_SUITE_P(Statements, DialectTest, ::testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the checks that one rendered string cannot express: column descriptions, bound values,
// writes followed by reads, and a second session.
class DialectDetails : public EngineFixture {};

TEST_F(DialectDetails, ColumnsAreNamedAsOracleNamesThem)
{
    // Each column takes its name by a different rule: an unquoted alias is folded to upper case, a
    // quoted one is kept letter for letter, and the last two have no alias at all.
    const ResultSet r = admin().query(QStringLiteral(
        "select 1 codigo, 2 \"Código\", nvl(null, 3), o.valor_total from taura_mat.ordem_compra o where rownum = 1"));
    // Fatal on purpose, because the lines below index the columns and would read past the end if
    // one were absent.
    ASSERT_EQ(r.columns.size(), 4u);
    EXPECT_EQ(r.columns[0].name, QStringLiteral("CODIGO"));
    EXPECT_EQ(r.columns[1].name, QStringLiteral("Código"));
    // An expression without an alias is named by its own text, in upper case and with the blanks
    // removed: nvl(null, 3) becomes NVL(NULL,3).
    EXPECT_EQ(r.columns[2].name, QStringLiteral("NVL(NULL,3)"));
    // The table alias is not part of the name, so o.valor_total reports just the column.
    EXPECT_EQ(r.columns[3].name, QStringLiteral("VALOR_TOTAL"));
}

TEST_F(DialectDetails, ColumnsReportTheirDeclaredTypes)
{
    // Mixes plain columns, a computed date and a date that reaches the result through a view, so
    // the type has to be carried along each of these paths. Only order 1 passes the filter, which
    // leaves one row.
    const ResultSet r = admin().query(QStringLiteral(
        "SELECT O.NUMERO_ORDEM_COMPRA, O.VALOR_TOTAL, O.DATA_EMISSAO, O.OBSERVACAO, TRUNC(O.DATA_EMISSAO) D,"
        " V.DATA_REFERENCIA FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.V_ORDEM V"
        " WHERE V.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = 1"));
    // Stops the test before rows[0] is read if the join returned nothing.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[0].type, DbType::Number);
    // NUMERO_ORDEM_COMPRA is declared NUMBER(8); with no scale given, Oracle takes it as 0.
    EXPECT_EQ(r.columns[0].precision, 8);
    EXPECT_EQ(r.columns[0].scale, 0);
    EXPECT_EQ(r.columns[1].precision, 15);
    EXPECT_EQ(r.columns[1].scale, 2);
    EXPECT_EQ(r.columns[2].type, DbType::Date);
    EXPECT_EQ(r.columns[3].type, DbType::Text);
    // This is the declared VARCHAR2(200), not the size of the value, which is the single letter
    // 'b' for this order.
    EXPECT_EQ(r.columns[3].length, 200);
    // TRUNC of a date has no declared column type of its own, so the type must be worked out from
    // its argument.
    EXPECT_EQ(r.columns[4].type, DbType::Date);
    // Inside the view this is NVL(O.DATA_EMISSAO, SYSDATE), so the date type must survive both the
    // function and the view.
    EXPECT_EQ(r.columns[5].type, DbType::Date);
    // The cell itself must be a date as well; a right column type over a text or numeric value
    // would still break callers that read the variant.
    EXPECT_EQ(r.rows[0][2].type(), Variant::Type::DateTime);
    // A NUMBER with scale 0 arrives as an integer rather than a double.
    EXPECT_EQ(r.rows[0][0].type(), Variant::Type::Int64);
}

// Bind names are matched in any letter case. In the last check the value 12 is not 0, so DECODE
// passes over the "all companies" branch and returns its default, 12; only order 3 belongs to
// company 12, hence a count of 1.
TEST_F(DialectDetails, NamedBindsMatchWithoutRegardToCase)
{
    EXPECT_EQ(run(QStringLiteral("SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :Codigo"),
                  {{QStringLiteral("CODIGO"), Variant(std::int32_t(2))}}),
              QStringLiteral("'Beta SA'"));
    // A numbered placeholder is bound under its digits as a name. The value is a double here, and
    // 3.0 must still find the integer key 3.
    EXPECT_EQ(run(QStringLiteral("SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1"),
                  {{QStringLiteral("1"), Variant(3.0)}}),
              QStringLiteral("'Casa Ção'"));
    // The same name twice is one value.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA V"
                                 " WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)"),
                  {{QStringLiteral("codigo_empresa"), Variant(12.0)}}),
              QStringLiteral("1"));
}

TEST_F(DialectDetails, EmptyTextBindsAndWritesAsNull)
{
    // An empty string is bound, not a null variant, so the conversion to NULL has to happen on the
    // way into the engine. Order 1 held 'b' until now.
    admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = :OBS WHERE NUMERO_ORDEM_COMPRA = 1"),
                    {{QStringLiteral("OBS"), Variant(QString())}});
    // Order 2 was inserted without an observation, so the count goes from 1 to 2 only if the empty
    // text was stored as a real NULL.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA WHERE OBSERVACAO IS NULL")), QStringLiteral("2"));
}

TEST_F(DialectDetails, NumberColumnsKeepTheirScale)
{
    // VALOR_TOTAL is NUMBER(15,2), so the bound 10.005 must be stored as 10.01. A double cannot
    // hold 10.005 exactly, so the rounding has to go by its decimal digits.
    admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = :V WHERE NUMERO_ORDEM_COMPRA = 1"),
                    {{QStringLiteral("V"), Variant(10.005)}});
    // The same rule for literals: 2025.4 becomes 2025 in a NUMBER(4) column and 1.255 becomes
    // 1.26. The columns left out either allow NULL or have a default, and number 9 is free in the
    // primary key.
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA,"
                                   " VALOR_TOTAL) VALUES (2025.4, 9, 1, 1.255)"));
    EXPECT_EQ(run(QStringLiteral("SELECT ANO_ORDEM_COMPRA, VALOR_TOTAL FROM TAURA_MAT.ORDEM_COMPRA"
                                 " WHERE NUMERO_ORDEM_COMPRA IN (1, 9) ORDER BY NUMERO_ORDEM_COMPRA")),
              QStringLiteral("2025|10.01;2025|1.26"));
}

TEST_F(DialectDetails, StatementsAreTranslatedOnceAndStillSeeNewData)
{
    // Both runs use this identical text, so the second can reuse whatever was kept from the first.
    // What the test observes is the count, which must move from 3 to 4 and not be served from an
    // earlier result.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.MATERIAL");
    EXPECT_EQ(run(sql), QStringLiteral("3"));
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.MATERIAL (CODIGO_MATERIAL, NOME) VALUES (13, 'Prego')"));
    EXPECT_EQ(run(sql), QStringLiteral("4"));
}

// A column that can hold no null is ordered without a placement of nulls, which lets the
// embedded engine read an index in the order asked; a column an outer join may leave empty
// keeps Oracle's placement, though its table declares it NOT NULL.
TEST_F(DialectDetails, OrderingPlacesNullsAsOracleWhereAnOuterJoinLeavesThem)
{
    // The extra condition in the ON clause leaves order 2 without a match although its company
    // exists. The view therefore gives company 1 for order 1, NULL for order 2 and 12 for order 3,
    // with EMPRESA coming from a primary key column.
    admin().execute(QStringLiteral(
        "CREATE VIEW TAURA_MAT.V_ORDEM_EMPRESA AS SELECT O.NUMERO_ORDEM_COMPRA, E.CODIGO_EMPRESA EMPRESA"
        " FROM TAURA_MAT.ORDEM_COMPRA O LEFT JOIN TAURA_FIS.EMPRESA E"
        " ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND O.NUMERO_ORDEM_COMPRA <> 2"));
    // Oracle puts nulls first when descending, so the full order is 2|NULL, 3|12, 1|1. SQLite
    // treats NULL as the smallest value and would put it last here.
    const QString desc = run(QStringLiteral("SELECT V.NUMERO_ORDEM_COMPRA, V.EMPRESA FROM TAURA_MAT.V_ORDEM_EMPRESA V"
                                            " ORDER BY V.EMPRESA DESC, V.NUMERO_ORDEM_COMPRA DESC"));
    EXPECT_TRUE(desc.startsWith(QStringLiteral("2|NULL;"))) << desc.toStdString();
    // Ascending, the null row moves to the end: 1|1, 3|12, 2|NULL.
    const QString asc = run(QStringLiteral("SELECT V.NUMERO_ORDEM_COMPRA, V.EMPRESA FROM TAURA_MAT.V_ORDEM_EMPRESA V"
                                           " ORDER BY V.EMPRESA, V.NUMERO_ORDEM_COMPRA"));
    EXPECT_TRUE(asc.endsWith(QStringLiteral(";2|NULL"))) << asc.toStdString();
    // NUMERO_ORDEM_COMPRA comes from the preserved side of the join and is NOT NULL, so a plain
    // descending order is enough; this checks that the rows still come out right without null
    // placement.
    EXPECT_EQ(run(QStringLiteral("SELECT V.NUMERO_ORDEM_COMPRA FROM TAURA_MAT.V_ORDEM_EMPRESA V"
                                 " ORDER BY V.NUMERO_ORDEM_COMPRA DESC")),
              QStringLiteral("3;2;1"));
}

TEST_F(DialectDetails, TemporaryTableRowsStayInTheirSession)
{
    // The table is declared ON COMMIT PRESERVE ROWS, so a commit after this insert does not empty
    // it and the next count can find the row.
    admin().execute(QStringLiteral("INSERT INTO TAURA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (20, 1)"));
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM TAURA.CLAUSULA_IN WHERE CHAVE = 20")), QStringLiteral("1"));
    // The second session belongs to the same user on the same database, so a count of 0 shows that
    // rows are separated by session and not by user. The table itself must still be visible there,
    // or the query would fail.
    auto other = db().adminSession();
    EXPECT_EQ(render(other->query(QStringLiteral("SELECT COUNT(*) FROM TAURA.CLAUSULA_IN WHERE CHAVE = 20"))),
              QStringLiteral("0"));
}

TEST_F(DialectDetails, SequenceCurrvalFollowsNextval)
{
    // Draws the first number, 100, inside an INSERT rather than a SELECT. The fixture's items use
    // keys 1 to 3, so there is no clash.
    admin().execute(QStringLiteral("INSERT INTO TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                                   " CODIGO_MATERIAL) VALUES (TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL, 2025, 2, 10)"));
    // CURRVAL repeats the number this session drew last and does not advance the sequence; if it
    // did, the next line would not get 101.
    EXPECT_EQ(run(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.CURRVAL FROM DUAL")), QStringLiteral("100"));
    EXPECT_EQ(run(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL FROM DUAL")), QStringLiteral("101"));
}

}  // namespace
}  // namespace erp::erpdb::testing
