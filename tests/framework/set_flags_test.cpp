// SetFlagKey and SetFlagField: how an edited query's rows are written back.
#include "framework/global_form.h"
#include "framework_fixture.h"

namespace erp {
namespace {

constexpr FieldFlags kAll = FieldFlag::InUpdate | FieldFlag::InWhere | FieldFlag::InKey;
constexpr FieldFlags kDefault = FieldFlag::InUpdate | FieldFlag::InWhere;

class SetFlagsTest : public test::FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE ORDEM (ANO_ORDEM_COMPRA NUMBER(4), NUMERO_ORDEM_COMPRA NUMBER(8), "
                            "SITUACAO_COMPRA VARCHAR2(30), RAZAO_SOCIAL_FORNECEDOR VARCHAR2(60))"));
        exec(QStringLiteral("INSERT INTO ORDEM VALUES (2025, 57, 'Pendente', 'Fornecedor')"));
        query = std::make_unique<Query>(&connection());
        query->setSql(QStringLiteral("SELECT * FROM ORDEM"));
        query->open();
    }

    FieldFlags flags(const char* name) const { return query->fieldByName(QString::fromLatin1(name)).flags(); }

    std::unique_ptr<Query> query;
};

TEST_F(SetFlagsTest, KeyFieldsGetAllThreeFlagsAndTheOthersLeaveTheWhereSet)
{
    query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setFlags(FieldFlag::InWhere);
    TCF_Global_FormXE::SetFlagKey(*query, {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA")});
    EXPECT_EQ(flags("ANO_ORDEM_COMPRA"), kAll);
    EXPECT_EQ(flags("NUMERO_ORDEM_COMPRA"), kAll);
    EXPECT_EQ(flags("RAZAO_SOCIAL_FORNECEDOR"), FieldFlags(FieldFlag::InUpdate));
    EXPECT_EQ(flags("SITUACAO_COMPRA"), FieldFlags());
}

TEST_F(SetFlagsTest, AKeyInAnotherLetterCaseMatchesNoField)
{
    TCF_Global_FormXE::SetFlagKey(*query, {QStringLiteral("ano_ordem_compra")});
    EXPECT_EQ(flags("ANO_ORDEM_COMPRA"), FieldFlags(FieldFlag::InUpdate));
}

TEST_F(SetFlagsTest, NamedFieldsTakeTheFlagsAndLoseTheirRequiredMark)
{
    Field& situacao = query->fieldByName(QStringLiteral("SITUACAO_COMPRA"));
    situacao.setRequired(true);
    TCF_Global_FormXE::SetFlagField(*query, {QStringLiteral("SITUACAO_COMPRA")}, {});
    EXPECT_EQ(situacao.flags(), FieldFlags());
    EXPECT_FALSE(situacao.isRequired());
    EXPECT_EQ(flags("RAZAO_SOCIAL_FORNECEDOR"), kDefault);
}

TEST_F(SetFlagsTest, AnEmptyListChangesNothing)
{
    query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setRequired(true);
    TCF_Global_FormXE::SetFlagField(*query, {}, {});
    for (int i = 0; i < query->fieldCount(); ++i)
        EXPECT_EQ(query->field(i).flags(), kDefault) << query->field(i).name().toStdString();
    EXPECT_TRUE(query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).isRequired());
}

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

TEST_F(SetFlagsTest, OnlyTheKeyFindsTheRowWhenItIsWritten)
{
    // A field left out of the where set must not stop the update from finding the row.
    TCF_Global_FormXE::SetFlagKey(*query, {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA")});
    TCF_Global_FormXE::SetFlagField(*query, {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")}, {});
    query->setUpdateTable(QStringLiteral("ORDEM"));
    query->setCachedUpdates(true);
    query->edit();
    query->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setAsString(QStringLiteral("Aprovado"));
    query->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setAsString(QStringLiteral("Outro"));
    query->post();
    query->applyUpdates();
    EXPECT_EQ(column(QStringLiteral("SELECT SITUACAO_COMPRA FROM ORDEM")), QStringList{QStringLiteral("Aprovado")});
    EXPECT_EQ(column(QStringLiteral("SELECT RAZAO_SOCIAL_FORNECEDOR FROM ORDEM")),
              QStringList{QStringLiteral("Fornecedor")});
}

}  // namespace
}  // namespace erp
