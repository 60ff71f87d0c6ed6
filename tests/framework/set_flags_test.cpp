// SetFlagKey and SetFlagField: how an edited query's rows are written back.
#include "framework/global_form.h"
#include "framework_fixture.h"

namespace erp {
namespace {

constexpr FieldFlags kAll = FieldFlag::InUpdate | FieldFlag::InWhere | FieldFlag::InKey;
// The flags a field has right after the query is opened, as the empty-list test confirms; InKey is
// not among them.
constexpr FieldFlags kDefault = FieldFlag::InUpdate | FieldFlag::InWhere;

class SetFlagsTest : public test::FrameworkFixture {
protected:
    void SetUp() override
    {
        // The base class must be set up first, as the order and the connection used below come
        // from it. The query is opened here because the tests look up its fields by name.
        FrameworkFixture::SetUp();
        fx.order({.numero = 57});
        query = std::make_unique<Query>(&connection());
        query->setSql(QStringLiteral("SELECT V.* FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V"));
        query->open();
    }

    FieldFlags flags(const char* name) const { return query->fieldByName(QString::fromLatin1(name)).flags(); }

    std::unique_ptr<Query> query;
};

TEST_F(SetFlagsTest, KeyFieldsGetAllThreeFlagsAndTheOthersLeaveTheWhereSet)
{
    // Starting from InWhere alone shows that SetFlagKey takes InWhere away from a field outside
    // the key and does not simply assign InUpdate: this field ends with no flags, while one with
    // the default flags keeps InUpdate.
    query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setFlags(FieldFlag::InWhere);
    TCF_Global_FormXE::SetFlagKey(*query, {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA")});
    EXPECT_EQ(flags("ANO_ORDEM_COMPRA"), kAll);
    EXPECT_EQ(flags("NUMERO_ORDEM_COMPRA"), kAll);
    EXPECT_EQ(flags("RAZAO_SOCIAL_FORNECEDOR"), FieldFlags(FieldFlag::InUpdate));
    EXPECT_EQ(flags("SITUACAO_COMPRA"), FieldFlags());
}

TEST_F(SetFlagsTest, AKeyInAnotherLetterCaseMatchesNoField)
{
    // The names are compared letter for letter. A key that matches nothing raises no error, and
    // the column is then treated like the other fields: it loses InWhere and does not get InKey.
    TCF_Global_FormXE::SetFlagKey(*query, {QStringLiteral("ano_ordem_compra")});
    EXPECT_EQ(flags("ANO_ORDEM_COMPRA"), FieldFlags(FieldFlag::InUpdate));
}

TEST_F(SetFlagsTest, NamedFieldsTakeTheFlagsAndLoseTheirRequiredMark)
{
    Field& situacao = query->fieldByName(QStringLiteral("SITUACAO_COMPRA"));
    situacao.setRequired(true);
    // The last argument is the set of flags the named fields receive; here it is empty, so the
    // field is left with none. Fields that are not named keep theirs.
    TCF_Global_FormXE::SetFlagField(*query, {QStringLiteral("SITUACAO_COMPRA")}, {});
    EXPECT_EQ(situacao.flags(), FieldFlags());
    EXPECT_FALSE(situacao.isRequired());
    EXPECT_EQ(flags("RAZAO_SOCIAL_FORNECEDOR"), kDefault);
}

// An empty list means no fields, not all of them; the required mark set beforehand has to survive
// too.
TEST_F(SetFlagsTest, AnEmptyListChangesNothing)
{
    query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setRequired(true);
    TCF_Global_FormXE::SetFlagField(*query, {}, {});
    for (int i = 0; i < query->fieldCount(); ++i)
        EXPECT_EQ(query->field(i).flags(), kDefault) << query->field(i).name().toStdString();
    EXPECT_TRUE(query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).isRequired());
}

// The names are handled in list order and nothing is rolled back: the field before the missing one
// has already lost its flags when the error is raised, and the one after it is still untouched.
TEST_F(SetFlagsTest, AMissingNameRaisesAndStopsThere)
{
    EXPECT_THROW(TCF_Global_FormXE::SetFlagField(
                     *query, {QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("NAO_EXISTE"),
                              QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")},
                     {}),
                 Error);
    EXPECT_EQ(flags("SITUACAO_COMPRA"), FieldFlags());
    EXPECT_EQ(flags("RAZAO_SOCIAL_FORNECEDOR"), kDefault);
}

TEST_F(SetFlagsTest, OnlyTheKeyFindsTheRowAndNoWriteFieldsStayOutOfTheUpdate)
{
    // A field left out of the where set must not stop the update from finding the row, and a
    // field without flags is never written (here a description the table does not own).
    addCities(9001, 9001);
    Query cities(&connection());
    cities.setSql(QStringLiteral("SELECT CODIGO_CIDADE, NOME, UF FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE = 9001"));
    cities.setUpdateTable(QStringLiteral("TAURA_FIN.CIDADE"));
    // With cached updates, post() keeps the change in the query and applyUpdates() sends it to the
    // table, so the flags take effect in that last call.
    cities.setCachedUpdates(true);
    cities.open();
    // After both calls CODIGO_CIDADE has all three flags, NOME has InUpdate alone and UF has none.
    TCF_Global_FormXE::SetFlagKey(cities, {QStringLiteral("CODIGO_CIDADE")});
    TCF_Global_FormXE::SetFlagField(cities, {QStringLiteral("UF")}, {});
    cities.edit();
    cities.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Campinas"));
    // UF is changed on purpose although it has no flags: the table must still say SP at the end,
    // while the new NOME arrives.
    cities.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("RJ"));
    cities.post();
    cities.applyUpdates();
    EXPECT_EQ(committed(QStringLiteral("SELECT NOME FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE = 9001")),
              QStringList{QStringLiteral("Campinas")});
    EXPECT_EQ(committed(QStringLiteral("SELECT UF FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE = 9001")),
              QStringList{QStringLiteral("SP")});
}

}  // namespace
}  // namespace erp
