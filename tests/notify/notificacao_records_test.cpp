/*
 * Pins down who owns what among the notification records. An entity owns its tags: the list
 * appears with the first adicionarTag, which either builds a tag from two values or takes over a
 * finished one. A notification starts with a default entity of its own, but an entity set from
 * outside and the attachments in ListaAnexos are only referred to, so the caller must keep them
 * alive for as long as the notification is used.
 */
#include "notify/notificacao_records.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sanitizers watch the ownership here: a leaked tag or default entity, or one freed twice,
// fails the run.
struct RecordsFixture : ::testing::Test {
    TEntidade entidade;
};

TEST_F(RecordsFixture, FirstTagCreatesTheList)
{
    ASSERT_EQ(entidade.ListaTags, nullptr);
    entidade.adicionarTag(erp::Variant("<A>"), erp::Variant("1"));
    ASSERT_NE(entidade.ListaTags, nullptr);
    EXPECT_EQ(entidade.ListaTags->count(), 1);
}

TEST_F(RecordsFixture, ValuesFormCopiesTheValues)
{
    erp::Variant variavel("<NUMERO_ORDEM_COMPRA>");
    erp::Variant valor("2025/57");
    TTag& tag = entidade.adicionarTag(variavel, valor);
    // Changing the caller's variable after the call shows that the tag kept its own value.
    valor = erp::Variant("mudou");
    EXPECT_EQ(tag.valor, erp::Variant("2025/57"));
    EXPECT_EQ(entidade.ListaTags->strings(0), QStringLiteral("<NUMERO_ORDEM_COMPRA>"));
    // The returned reference is the stored tag itself, so changes made through it reach the list.
    EXPECT_EQ(&entidade.ListaTags->objects(0), &tag);
}

TEST_F(RecordsFixture, TagFormTakesTheTagOver)
{
    auto tag = std::make_unique<TTag>(erp::Variant("<FONE_EMPRESA>"), erp::Variant("(48) 3333-0000"));
    // The address has to be taken before the move, which leaves the unique_ptr empty.
    TTag* raw = tag.get();
    TTag& added = entidade.adicionarTag(std::move(tag));
    EXPECT_EQ(&added, raw);
    EXPECT_EQ(entidade.ListaTags->strings(0), QStringLiteral("<FONE_EMPRESA>"));
}

TEST_F(RecordsFixture, TagsKeepInsertionOrderAndTheVariableAsText)
{
    entidade.adicionarTag(erp::Variant("<B>"), erp::Variant("2"));
    entidade.adicionarTag(erp::Variant("<A>"), erp::Variant("1"));
    // The list key is the variable as text, so the number 10 is found under "10".
    entidade.adicionarTag(erp::Variant(std::int32_t{10}), erp::Variant("dez"));
    ASSERT_EQ(entidade.ListaTags->count(), 3);
    EXPECT_EQ(entidade.ListaTags->strings(0), QStringLiteral("<B>"));
    EXPECT_EQ(entidade.ListaTags->strings(1), QStringLiteral("<A>"));
    EXPECT_EQ(entidade.ListaTags->strings(2), QStringLiteral("10"));
}

TEST_F(RecordsFixture, NullTagIsRefused)
{
    EXPECT_THROW(entidade.adicionarTag(std::unique_ptr<TTag>()), erp::Error);
}

TEST_F(RecordsFixture, LookupIgnoresLetterCase)
{
    // This first tag moves the ones searched for to 1 and 2, so a lookup that merely answered 0
    // would fail.
    entidade.adicionarTag(erp::Variant("<A>"), erp::Variant("1"));
    entidade.adicionarTag(erp::Variant("<Lista_Anexo>"), erp::Variant("x"));
    entidade.adicionarTag(erp::Variant("<Descrição>"), erp::Variant("y"));
    EXPECT_EQ(entidade.ListaTags->indexOf(QStringLiteral("<LISTA_ANEXO>")), 1);
    // Case folding has to cover accented letters too: ç and ã match Ç and Ã.
    EXPECT_EQ(entidade.ListaTags->indexOf(QStringLiteral("<DESCRIÇÃO>")), 2);
    EXPECT_EQ(entidade.ListaTags->indexOf(QStringLiteral("<NADA>")), -1);
}

TEST(Notificacoes, StartsWithAnEmptyDefaultEntity)
{
    TNotificacoes n;
    EXPECT_TRUE(n.Entidade().idEntidade.isNull());
    EXPECT_EQ(n.Entidade().ListaTags, nullptr);
    EXPECT_TRUE(n.ListaAnexos.isEmpty());
}

TEST(Notificacoes, ReplacedEntityStaysTheCallers)
{
    TEntidade doChamador;
    doChamador.idEntidade = erp::Variant(std::int32_t{9});
    {
        TNotificacoes n;
        // doChamador lives on the stack, so the notification's destructor must not delete it.
        n.setEntidade(doChamador);
        EXPECT_EQ(&n.Entidade(), &doChamador);
    }
    // The notification is gone; the caller's entity is still whole.
    doChamador.adicionarTag(erp::Variant("<A>"), erp::Variant("1"));
    EXPECT_EQ(doChamador.idEntidade, erp::Variant(std::int32_t{9}));
}

TEST(Notificacoes, HandingBackTheDefaultEntityKeepsIt)
{
    TNotificacoes n;
    n.Entidade().idEntidade = erp::Variant(std::int32_t{4});
    // The argument is the very object the notification owns. Freeing the old entity before storing
    // the new one would leave a dangling reference here, so the call must recognise its own
    // entity.
    n.setEntidade(n.Entidade());
    EXPECT_EQ(n.Entidade().idEntidade, erp::Variant(std::int32_t{4}));
}

TEST(Notificacoes, AttachmentsStayTheCallers)
{
    TAnexo anexo;
    anexo.nomeArquivo = erp::Variant("ORDEM_COMPRA.PDF");
    {
        TNotificacoes n;
        n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &anexo);
        EXPECT_EQ(&n.ListaAnexos.objects(0), &anexo);
    }
    EXPECT_EQ(anexo.nomeArquivo, erp::Variant("ORDEM_COMPRA.PDF"));
}

TEST(Notificacoes, NullAttachmentIsRefused)
{
    TNotificacoes n;
    EXPECT_THROW(n.ListaAnexos.add(QStringLiteral("X"), nullptr), erp::Error);
    // The refusal comes before anything is stored, so the list is unchanged after the error.
    EXPECT_TRUE(n.ListaAnexos.isEmpty());
}

}  // namespace
