// The embedded database file's disk fills up in the middle of a save or a sending: the buyer reads
// that the disk is full and nothing was stored, the database holds what it held before (no order
// half-saved, no e-mail queued without its document, no order marked as sent), the typed work
// stays in the window, and once space is freed the same action stores it.
#include "dispatch/envio_fixture.h"
#include "editor_fixture.h"

#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_memo.h"

#include <QFileInfo>
#include <set>
#include <sqlite3.h>

namespace erp::test {
namespace {

// Every connection this process opens to an embedded database, as long as it is open: the disk
// is filled for the module's own connection, the one that writes.
std::set<sqlite3*>& abertas()
{
    static std::set<sqlite3*> conexoes;
    return conexoes;
}

int registra(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    abertas().insert(db);
    // A function whose destructor runs when the connection closes, and forgets it.
    return sqlite3_create_function_v2(
        db, "erp_teste_conexao_aberta", 0, SQLITE_UTF8, db, [](sqlite3_context*, int, sqlite3_value**) {}, nullptr,
        nullptr, [](void* p) { abertas().erase(static_cast<sqlite3*>(p)); });
}

// Limits the connections to the database file to the pages it has now, with no free page left:
// the next statement that needs a page fails as a full disk does (SQLITE_FULL).
class DiscoCheio {
public:
    // Registered before the fixture opens the module's connection.
    static void acompanhaConexoes() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registra)); }

    explicit DiscoCheio(erpdb::testing::ErpFixture& fx) : fx_(fx) {}
    ~DiscoCheio() { libera(); }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    void enche()
    {
        fx_.admin().runEngineScript(QStringLiteral("VACUUM;\n"));
        limita("PRAGMA max_page_count = 1");
        ASSERT_GT(limitadas_, 0) << "no connection to " << fx_.path().toStdString();
    }
    void libera()
    {
        if (limitadas_)
            limita("PRAGMA max_page_count = 1073741823");
        limitadas_ = 0;
    }

private:
    void limita(const char* pragma)
    {
        const QByteArray arquivo = QFileInfo(fx_.path()).canonicalFilePath().toUtf8();
        limitadas_ = 0;
        for (sqlite3* db : abertas()) {
            const char* nome = sqlite3_db_filename(db, "main");
            if (!nome || QFileInfo(QString::fromUtf8(nome)).canonicalFilePath().toUtf8() != arquivo)
                continue;
            ASSERT_EQ(sqlite3_exec(db, pragma, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            ++limitadas_;
        }
    }

    erpdb::testing::ErpFixture& fx_;
    int limitadas_ = 0;
};

const QString kDiscoCheio = QStringLiteral("O disco do banco de dados está cheio; nada foi gravado.");

class DiskFullEditor : public EditorFixture {
protected:
    void SetUp() override
    {
        DiscoCheio::acompanhaConexoes();
        EditorFixture::SetUp();
    }
    DiscoCheio disco{fx};
};

// A justification as long as the column takes: the row no longer fits in a page, its save needs
// a new one.
QString justificativaLonga()
{
    return QStringLiteral("Compra emergencial para a parada de manutencao da linha. ").repeated(70).left(3990);
}

TEST_F(DiskFullEditor, TheOrderStaysAsStoredAndTheTypedJustificationIsSavedOnceThereIsRoom)
{
    const auto ordem = fx.order();
    const QString antes = gravado(ordem.numero, QStringLiteral("OBSERVACAO"));
    const QString texto = justificativaLonga();
    boxes.expect(MsgResult::Ok, kDiscoCheio);
    QString gravadoComDiscoCheio;
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtJustificativa, texto);
        digita(*e.edtValorFrete, QStringLiteral("42"));
        disco.enche();
        e.B_Grava->click();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.texts().front().contains(QStringLiteral("(ORA-01653: "))) << boxes.texts().front().toStdString();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.edtJustificativa->toPlainText(), texto);
        EXPECT_EQ(e.edtValorFrete->text(), QStringLiteral("42"));
        gravadoComDiscoCheio = gravado(ordem.numero, QStringLiteral("OBSERVACAO"));
        EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("0"));

        disco.libera();
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible()) << boxes.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(gravadoComDiscoCheio, antes);
    EXPECT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("OBSERVACAO")), texto);
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("42"));
}

class DiskFullSending : public EnvioTest {
protected:
    void SetUp() override
    {
        DiscoCheio::acompanhaConexoes();
        EnvioTest::SetUp();
    }
    DiscoCheio disco{fx};
};

// The order's document does not fit: no e-mail is queued, the order is not marked; sending it
// again once there is room queues one e-mail with its document and marks the order.
TEST_F(DiskFullSending, QueuesNothingAndSendingAgainMailsTheOrderOnce)
{
    const OrderKey o = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"))
        .expect(MsgResult::Ok, QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ") + kDiscoCheio)
        .expect(MsgResult::Ok, QStringLiteral("ATENÇÃO: Erro ao gerar a notificação de email."))
        .expect(MsgResult::Ok, QStringLiteral("%1/%2: erro ao gerar a notificação de e-mail").arg(o.ano).arg(o.numero));
    disco.enche();
    envia({o});
    EXPECT_EQ(boxes.shown().size(), 4u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(notificacoes(QStringLiteral("ID_NOTIFICACAO")).isEmpty());
    EXPECT_TRUE(anexos(QStringLiteral("ID_NOTIFICACAO_ANEXO")).isEmpty());
    EXPECT_EQ(enviada(o), QStringLiteral("0"));

    disco.libera();
    const std::size_t antes = boxes.shown().size();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({o});
    EXPECT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), 1);
    EXPECT_EQ(anexos(QStringLiteral("ID_NOTIFICACAO_ANEXO")).size(), 1);
    EXPECT_EQ(enviada(o), QStringLiteral("1"));
    EXPECT_EQ(boxes.shown().size(), antes + 1) << boxes.texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace erp::test
