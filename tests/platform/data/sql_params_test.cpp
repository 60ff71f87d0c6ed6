/*
 * Feeds short SQL texts to scanSqlParams and compares the names it returns, in text order, with a
 * list joined by commas. One parameterised test reads the whole table, so a new case is just a new
 * row.
 */
#include "platform/data/sql_params.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace erp {
namespace {

struct ScanCase {
    const char* name;
    const char* sql;
    const char* expected;  // names found, joined by ','
};

class ScanSqlParamsTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanSqlParamsTest, FindsTheBindNames)
{
    const ScanCase& c = GetParam();
    QStringList names;
    // The text goes through fromUtf8, or the name in AccentedName would arrive garbled.
    for (const SqlParamRef& ref : scanSqlParams(QString::fromUtf8(c.sql)))
        names << ref.name;
    // The join keeps order and repeats: two uses of :X must give X,X, and a text without binds
    // gives an empty list, which joins to "".
    EXPECT_EQ(names.join(u',').toStdString(), c.expected) << c.sql;
}

const ScanCase kScanCases[] = {
    {"Named", "SELECT * FROM T WHERE A = :CODIGO", "CODIGO"},
    {"Numbered", "SELECT A FROM T WHERE K = :1", "1"},
    {"SeveralInOrder", "UPDATE T SET A = :A WHERE K = :K AND J = :j", "A,K,j"},
    {"RepeatedNameTwice", "WHERE A = :X OR B = :X", "X,X"},
    {"InsideStringSkipped", "SELECT ':NOPE' FROM T WHERE A = :YES", "YES"},
    {"DoubledQuoteInString", "SELECT 'it''s :NOPE' FROM T WHERE A = :YES", "YES"},
    {"QuotedIdentifierSkipped", "SELECT \"A:B\" FROM T WHERE A = :YES", "YES"},
    {"LineCommentSkipped", "SELECT A -- :NOPE\nFROM T WHERE A = :YES", "YES"},
    {"BlockCommentSkipped", "SELECT /* :NOPE */ A FROM T WHERE A = :YES", "YES"},
    {"PlsqlAssignmentSkipped", "BEGIN v := :VALOR; END;", "VALOR"},
    {"TimeTextInString", "SELECT TO_DATE('10:30', 'HH24:MI') FROM DUAL", ""},
    {"UnderscoreAndDigits", "WHERE A = :DATA_INICIAL2", "DATA_INICIAL2"},
    {"LoneColon", "SELECT 1 : FROM T", ""},
    {"AccentedName", "WHERE A = :SITUAÇÃO", "SITUAÇÃO"},
};

// The case name becomes part of the test name, so it must be unique and use only ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Statements, ScanSqlParamsTest, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
