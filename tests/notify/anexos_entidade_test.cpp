/*
 * Checks which attachments travel with a notification. anexoVaiParaEntidade compares the
 * attachment's idEntidade with the entity's, where zero or null on the attachment means every
 * entity. anexosDaNotificacao applies that rule along ListaAnexos and keeps its order, and
 * listaNomesAnexos joins the names of the attachments it is given. The table exercises the
 * comparison alone; the fixture tests follow the path through a whole notification.
 */
#include "notify/anexos_entidade.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    erp::Variant idAnexo;
    erp::Variant idEntidade;
    bool vai;
};

class AnexoVaiTest : public ::testing::TestWithParam<Case> {};

TEST_P(AnexoVaiTest, DecidesByEntity)
{
    const Case& c = GetParam();
    TAnexo anexo;
    anexo.idEntidade = c.idAnexo;
    TEntidade entidade;
    entidade.idEntidade = c.idEntidade;
    EXPECT_EQ(notify::anexoVaiParaEntidade(anexo, entidade), c.vai);
}

// Null is not symmetric. On the attachment it opens the file to every entity, but an entity with a
// null id matches no attachment that names one, so 7 against null is false. Ids compare by value,
// so 7, 7.0 and the text "7" are the same id.
const Case kCases[] = {
    {"ZeroGoesToEveryEntity", erp::Variant(std::int32_t{0}), erp::Variant(std::int32_t{9}), true},
    {"NeverSetGoesToEveryEntity", erp::Variant(), erp::Variant(std::int32_t{9}), true},
    {"SameEntityGoes", erp::Variant(std::int32_t{7}), erp::Variant(std::int32_t{7}), true},
    {"OtherEntityIsSkipped", erp::Variant(std::int32_t{7}), erp::Variant(std::int32_t{9}), false},
    {"EntityWithoutIdGetsOnlyCommonFiles", erp::Variant(std::int32_t{7}), erp::Variant(), false},
    {"NumberAndDoubleAreTheSameId", erp::Variant(std::int32_t{7}), erp::Variant(7.0), true},
    {"IdAsTextMatchesTheNumber", erp::Variant("7"), erp::Variant(std::int32_t{7}), true},
};

INSTANTIATE_TEST_SUITE_P(Entities, AnexoVaiTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnexosFixture : ::testing::Test {
    TAnexo anexo(const char* nome, std::int32_t idEntidade)
    {
        TAnexo a;
        a.nomeArquivo = erp::Variant(nome);
        a.caminhoArquivo = erp::Variant(QStringLiteral("/tmp/") + QString::fromUtf8(nome));
        a.idEntidade = erp::Variant(idEntidade);
        return a;
    }
};

TEST_F(AnexosFixture, KeepsListOrderAndSkipsOtherEntities)
{
    TAnexo comum = anexo("ORDEM_COMPRA.PDF", 0);
    TAnexo outra = anexo("OUTRA_ENTIDADE.PDF", 7);
    TAnexo propria = anexo("CONDICOES.PDF", 9);
    TNotificacoes n;
    n.Entidade().idEntidade = erp::Variant(std::int32_t{9});
    n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &comum);
    n.ListaAnexos.add(QStringLiteral("OUTRA_ENTIDADE.PDF"), &outra);
    n.ListaAnexos.add(QStringLiteral("CONDICOES.PDF"), &propria);

    const std::vector<const TAnexo*> vao = notify::anexosDaNotificacao(n);
    ASSERT_EQ(vao.size(), 2u);
    // The result holds the addresses that were put in the list, not copies, so the attachments
    // must outlive it.
    EXPECT_EQ(vao[0], &comum);
    EXPECT_EQ(vao[1], &propria);
    EXPECT_EQ(notify::listaNomesAnexos(vao), QStringLiteral("ORDEM_COMPRA.PDF; CONDICOES.PDF"));
}

TEST_F(AnexosFixture, NoAttachmentGivesEmptyList)
{
    TNotificacoes n;
    EXPECT_TRUE(notify::anexosDaNotificacao(n).empty());
    EXPECT_EQ(notify::listaNomesAnexos({}), QString());
}

TEST_F(AnexosFixture, IdThatIsNoNumberRaises)
{
    TAnexo a = anexo("A.PDF", 0);
    // The entity's id stays null here, yet the text still raises instead of counting as no match.
    a.idEntidade = erp::Variant("fornecedor");
    TEntidade entidade;
    EXPECT_THROW(notify::anexoVaiParaEntidade(a, entidade), erp::ConversionError);
}

}  // namespace
