/*
 * Checks how a text of NAME=value lines is taken apart into server, user, password and default
 * company. A table of blocks goes through one parameterised test that compares all four results
 * each time, so a value landing under the wrong name is noticed too. A null pointer is tested on
 * its own, as the table holds real texts.
 */
#include "module/connection_block.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct BlockCase {
    const char* name;
    const char* block;  // UTF-8, as the locale's code page is in the test environment
    const char* serverName;
    const char* userName;
    const char* password;
    const char* defaultCompany;
};

class ConnectionBlockTest : public ::testing::TestWithParam<BlockCase> {};

// Both sides are compared as QString, where a null and an empty string are equal; a name that is
// absent and one with an empty value therefore look the same here.
TEST_P(ConnectionBlockTest, ReadsTheFourNames)
{
    const BlockCase& c = GetParam();
    const ConnectionBlock block = parseConnectionBlock(c.block);
    EXPECT_EQ(block.serverName, QString::fromUtf8(c.serverName));
    EXPECT_EQ(block.userName, QString::fromUtf8(c.userName));
    EXPECT_EQ(block.password, QString::fromUtf8(c.password));
    EXPECT_EQ(block.defaultCompany, QString::fromUtf8(c.defaultCompany));
}

// A line is split at its first equals sign, so PASSWORD=a=b==c gives a=b==c. Names match in any
// letter case but not with a blank before the sign, and blanks in a value are kept. The first line
// for a name wins even when its value is empty: PASSWORD= followed by PASSWORD=late stays empty.
const BlockCase kBlocks[] = {
    {"CrLf", "SERVER NAME=/db/erp.db\r\nUSER NAME=COMPRAS\r\nPASSWORD=x1\r\nDEFAULT COMPANY=12\r\n",
     "/db/erp.db", "COMPRAS", "x1", "12"},
    {"LfOnly", "SERVER NAME=ERP\nUSER NAME=U\nPASSWORD=P\nDEFAULT COMPANY=3", "ERP", "U", "P", "3"},
    {"CrOnly", "SERVER NAME=ERP\rUSER NAME=U\rPASSWORD=P\rDEFAULT COMPANY=3", "ERP", "U", "P", "3"},
    {"MixedBreaks", "SERVER NAME=ERP\r\nUSER NAME=U\rPASSWORD=P\nDEFAULT COMPANY=3", "ERP", "U", "P", "3"},
    {"LowerCaseNames", "server name=ERP\nuser name=U\npassword=P\ndefault company=7", "ERP", "U", "P", "7"},
    {"MixedCaseName", "Server Name=ERP", "ERP", "", "", ""},
    {"BlankBeforeEqualsIsAnotherName", "SERVER NAME =ERP\nUSER NAME=U", "", "U", "", ""},
    {"EqualsInsidePassword", "PASSWORD=a=b==c", "", "", "a=b==c", ""},
    {"BlanksInValueKept", "USER NAME= U \nPASSWORD=  ", "", " U ", "  ", ""},
    {"FirstOccurrenceWins", "USER NAME=FIRST\nuser name=SECOND\nUSER NAME=THIRD", "", "FIRST", "", ""},
    {"MissingDefaultCompany", "SERVER NAME=ERP\nUSER NAME=U\nPASSWORD=P", "ERP", "U", "P", ""},
    {"OtherNamesIgnored", "HOST=ERP\nSERVER=X\nSERVER NAME=ERP", "ERP", "", "", ""},
    {"LineWithoutEqualsIgnored", "SERVER NAME\nUSER NAME=U", "", "U", "", ""},
    {"EmptyValue", "PASSWORD=\nPASSWORD=late", "", "", "", ""},
    {"Empty", "", "", "", "", ""},
    {"AccentedValue", "USER NAME=joão\nPASSWORD=ção", "", "joão", "ção", ""},
};

INSTANTIATE_TEST_SUITE_P(Blocks, ConnectionBlockTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionBlock, NullPointerIsAnEmptyBlock)
{
    // The cast gives the null a character pointer type; the parser must return empty values for it
    // and not read through it.
    const ConnectionBlock block = parseConnectionBlock(static_cast<const char*>(nullptr));
    EXPECT_TRUE(block.serverName.isNull() || block.serverName.isEmpty());
    EXPECT_TRUE(block.password.isEmpty());
}

}  // namespace
}  // namespace erp
