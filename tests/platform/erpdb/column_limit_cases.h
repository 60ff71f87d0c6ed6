/*
 * Supplies the data for a test that creates a table, inserts one row, runs a single case's
 * statement, compares the error and finally reads the table with the check query. The order
 * matters, because the expected rows assume a new table holding just that first row. The data are
 * constexpr C strings, so a program that includes them needs neither Qt nor the engine's types.
 */
#pragma once
// What Oracle refuses and how it stores sized columns, as one table of cases shared by the
// engine's tests and the erpdb tool's: each case runs one statement on the table below (one row,
// ID 1) and then one query, whose first row is compared field by field, tab-separated.

#include <ostream>

namespace erp::erpdb::testing {

// The limits the cases press on: NOME takes 5 characters, VALOR three digits before the point and
// two after, QTD three digits, and SIGLA is padded with blanks to 3.
inline constexpr const char* kLimitTable =
    "CREATE TABLE TAURA_MAT.LIMITE (ID NUMBER(4) PRIMARY KEY, NOME VARCHAR2(5), VALOR NUMBER(5,2),"
    " QTD NUMBER(3), SIGLA CHAR(3))";
inline constexpr const char* kLimitRow = "INSERT INTO TAURA_MAT.LIMITE VALUES (1, 'abc', 1.5, 1, 'x')";
// Aggregates return one row whatever the table holds. The count reveals a row left by a refused
// INSERT, and the brackets make the padding of SIGLA visible.
inline constexpr const char* kLimitCheck =
    "SELECT COUNT(*), MAX(NOME), MAX(VALOR), MAX(QTD), MAX('[' || SIGLA || ']') FROM TAURA_MAT.LIMITE";

// A case either names an error and leaves the row as it was, or has an empty error and gives the
// changed row.
struct LimitCase {
    const char* name;
    const char* statement;
    const char* error;  // the whole message Oracle gives, or "" when the statement succeeds
    const char* after;  // kLimitCheck's row afterwards, tab-separated; the first row untouched on error
};

// Inline because the header may be included by several sources of one program.
inline void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// The first row as stored: 'x' reads back as [x  ], with two blanks added.
inline constexpr const char* kUntouched = "1\tabc\t1.5\t1\t[x  ]";

inline constexpr LimitCase kLimitCases[] = {
    {"TextTooLongOnInsert", "INSERT INTO TAURA_MAT.LIMITE (ID, NOME) VALUES (2, 'abcdefgh')",
     "ORA-12899: value too large for column \"TAURA_MAT\".\"LIMITE\".\"NOME\" (actual: 8, maximum: 5)", kUntouched},
    {"TextTooLongOnUpdate", "UPDATE TAURA_MAT.LIMITE SET NOME = 'abcdef' WHERE ID = 1",
     "ORA-12899: value too large for column \"TAURA_MAT\".\"LIMITE\".\"NOME\" (actual: 6, maximum: 5)", kUntouched},
    {"TextTooLongFromQuery", "INSERT INTO TAURA_MAT.LIMITE (ID, NOME) SELECT 2, 'abc' || 'defgh' FROM DUAL",
     "ORA-12899: value too large for column \"TAURA_MAT\".\"LIMITE\".\"NOME\" (actual: 8, maximum: 5)", kUntouched},
    {"TextTooLongInBlock",
     "DECLARE V VARCHAR2(40) := 'justificativa longa'; BEGIN UPDATE TAURA_MAT.LIMITE SET QTD = 2 WHERE ID = 1;"
     " UPDATE TAURA_MAT.LIMITE SET NOME = V WHERE ID = 1; END;",
     "ORA-12899: value too large for column \"TAURA_MAT\".\"LIMITE\".\"NOME\" (actual: 19, maximum: 5)", kUntouched},
    {"TextThatFitsExactly", "UPDATE TAURA_MAT.LIMITE SET NOME = 'abcde' WHERE ID = 1", "", "1\tabcde\t1.5\t1\t[x  ]"},
    {"AccentsCountAsOneCharacter", "UPDATE TAURA_MAT.LIMITE SET NOME = 'ação!' WHERE ID = 1", "",
     "1\tação!\t1.5\t1\t[x  ]"},
    {"NumberBeyondPrecision", "UPDATE TAURA_MAT.LIMITE SET QTD = 12345 WHERE ID = 1",
     "ORA-01438: value larger than specified precision allowed for this column", kUntouched},
    {"NegativeNumberBeyondPrecision", "INSERT INTO TAURA_MAT.LIMITE (ID, QTD) VALUES (2, -1000)",
     "ORA-01438: value larger than specified precision allowed for this column", kUntouched},
    {"NumberAtItsPrecision", "UPDATE TAURA_MAT.LIMITE SET QTD = -999, VALOR = 999.994 WHERE ID = 1", "",
     "1\tabc\t999.99\t-999\t[x  ]"},
    {"NumberRoundedPastItsPrecision", "UPDATE TAURA_MAT.LIMITE SET VALOR = 999.995 WHERE ID = 1",
     "ORA-01438: value larger than specified precision allowed for this column", kUntouched},
    {"NumberFromTextBeyondPrecision", "UPDATE TAURA_MAT.LIMITE SET QTD = '1000' WHERE ID = 1",
     "ORA-01438: value larger than specified precision allowed for this column", kUntouched},
    {"NumberTooPreciseInBlock", "BEGIN INSERT INTO TAURA_MAT.LIMITE (ID, VALOR) VALUES (2, 1234.5); END;",
     "ORA-01438: value larger than specified precision allowed for this column", kUntouched},
    {"CharIsBlankPadded", "UPDATE TAURA_MAT.LIMITE SET SIGLA = 'ab' WHERE ID = 1", "", "1\tabc\t1.5\t1\t[ab ]"},
    {"CharTooLong", "UPDATE TAURA_MAT.LIMITE SET SIGLA = 'abcd' WHERE ID = 1",
     "ORA-12899: value too large for column \"TAURA_MAT\".\"LIMITE\".\"SIGLA\" (actual: 4, maximum: 3)", kUntouched},
    {"CharComparedBlankPadded", "UPDATE TAURA_MAT.LIMITE SET QTD = 7 WHERE SIGLA = 'x' AND SIGLA IN ('x', 'y')", "",
     "1\tabc\t1.5\t7\t[x  ]"},
};

}  // namespace erp::erpdb::testing
