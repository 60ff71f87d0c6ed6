/*
 * Checks when RegistroAlterado reports unsaved changes in a query. The fixture's constructor
 * connects, stores one row and prepares two queries without opening them; the tests then bring a
 * query into the state in question and ask. What counts is the values of the pending edit or
 * insert, not the mere state.
 */
#include "module/helpers.h"
#include "module_session_fixture.h"
#include "platform/data/query.h"

namespace erp {
namespace {

class RegistroAlteradoTest : public test::ModuleSessionTest {
protected:
    RegistroAlteradoTest()
    {
        connect();
        // This row, key 1 with number 10, is what list finds while its parameter is 1.
        InsereClausulaIn(1, Variant(10.0));
        list.setSql(QStringLiteral("SELECT CHAVE, NUMERO, CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = :c"));
        list.paramByName(QStringLiteral("c")).setAsInteger(1);
        company.setSql(QStringLiteral("SELECT CODIGO_EMPRESA, LOGOTIPO FROM TAURA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"));
    }

    Query list{&library.DBXConnection};
    Query company{&library.DBXConnection};
};

TEST_F(RegistroAlteradoTest, NoQueryClosedOrEmptyIsFalse)
{
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&list));  // closed
    list.paramByName(QStringLiteral("c")).setAsInteger(2);
    list.open();
    ASSERT_TRUE(list.isEmpty());
    EXPECT_FALSE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, BrowsingIsFalse)
{
    list.open();
    EXPECT_FALSE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, EditWithAChangedValueIsTrue)
{
    list.open();
    list.edit();
    list.fieldByName(QStringLiteral("CARACTER")).setAsString(QStringLiteral("novo"));
    EXPECT_TRUE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, EditSetBackToTheOldValuesIsFalse)
{
    list.open();
    list.edit();
    Field& numero = list.fieldByName(QStringLiteral("NUMERO"));
    // The number goes 10, 11, 10: the query's modified flag stays set, but old and new value are
    // equal again, so the flag alone cannot give the answer.
    numero.setAsFloat(11);
    numero.setAsFloat(10);
    EXPECT_TRUE(list.modified());
    EXPECT_FALSE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, InsertIsTrueOnceAnyFieldHasAValue)
{
    list.open();
    list.append();
    // A new row without a value holds nothing to lose yet.
    EXPECT_FALSE(RegistroAlterado(&list));
    list.fieldByName(QStringLiteral("CHAVE")).setAsInteger(1);
    EXPECT_TRUE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, InsertIntoAnEmptyQueryCounts)
{
    // No row has key 2, and an empty query that is only browsed gives false; the pending insert
    // has to win over that.
    list.paramByName(QStringLiteral("c")).setAsInteger(2);
    list.open();
    list.append();
    list.fieldByName(QStringLiteral("CARACTER")).setAsString(QStringLiteral("x"));
    EXPECT_TRUE(RegistroAlterado(&list));
}

TEST_F(RegistroAlteradoTest, LargeObjectCountsWhenModifiedInTheEdit)
{
    company.open();
    ASSERT_FALSE(company.isEmpty());
    company.edit();
    // Edit mode alone is no change for a large object either; assigning the two bytes BM is.
    EXPECT_FALSE(RegistroAlterado(&company));
    company.fieldByName(QStringLiteral("LOGOTIPO")).setAsBytes(QByteArray("BM"));
    EXPECT_TRUE(RegistroAlterado(&company));
}

}  // namespace
}  // namespace erp
