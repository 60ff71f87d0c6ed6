// The order editor when the server ends the module's session in the middle of a save (an
// administrator's pg_terminate_backend, as a restart or a failover does): the buyer reads one
// message, his typed values stay in the window, and "Grava" then stores them. It used to be raw
// English text at every later action, and only restarting the host helped.
#include "closing_fixture.h"
#include "dispatch/envio_fixture.h"

#include "orders/model/closing_statements.h"
#include "platform/data/connection_lost.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"

#include <QUrl>
#include <atomic>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

namespace server = erpdb::server;

// Where the session is ended: when the statement starting with this text is about to go.
struct Falha {
    const char* nome;
    const char* noEnvioDe;
    bool avisa;  // the save was under way: the buyer is told; before it, nothing was lost
};

// The module's session ended from the owner's connection on the server, beside a fixture of the
// module's windows.
template <class Janelas>
class SessaoEncerrada : public Janelas {
protected:
    using Janelas::connection;
    using Janelas::fx;

    void TearDown() override
    {
        if (observador_)
            connection().monitor().removeObserver(observador_);
        if (bloqueada_)
            aceitaConexoes(true);
        Janelas::TearDown();
    }

    // The owner's connection to the test's database, beside the module's.
    server::PgConnection dono() { return server::connect(fx.path()); }

    // Ends the module's session on the server and waits until it is gone.
    void encerraSessaoDoModulo()
    {
        server::PgConnection c = dono();
        server::PgResult r = server::exec(
            c.get(), "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = current_database() "
                     "AND usename = 'COMPRADOR' AND pid <> pg_backend_pid()");
        ASSERT_EQ(PQntuples(r.get()), 1) << "the module's session is not on the server";
        ASSERT_STREQ(PQgetvalue(r.get(), 0, 0), "t");
    }
    // Whether the server lets new sessions into the test's database: closed, the database cannot
    // be reached, as when the server is down.
    void aceitaConexoes(bool aceita)
    {
        // Asked from another database: the server refuses it for the one a session is in.
        QUrl outra(fx.path());
        const QByteArray nome = outra.path().mid(1).toUtf8();
        outra.setPath(QStringLiteral("/postgres"));
        server::PgConnection c = server::connect(outra.toString());
        server::exec(c.get(), "ALTER DATABASE \"" + nome + "\" WITH ALLOW_CONNECTIONS " + (aceita ? "true" : "false"));
        bloqueada_ = !aceita;
    }
    // The session is ended once, when the statement starting with prefix is about to be sent.
    void encerraAoEnviar(const QString& prefix)
    {
        encerraQuando([prefix](const QString& sql) { return sql.startsWith(prefix); });
    }
    // The same, at the first statement holding trecho.
    void encerraNoTrecho(const QString& trecho)
    {
        encerraQuando([trecho](const QString& sql) { return sql.contains(trecho); });
    }
    void encerraQuando(std::function<bool(const QString&)> eh)
    {
        observador_ = connection().monitor().addObserver([this, eh = std::move(eh)](const MonitoredStatement& s) {
            if (!armado_ || !eh(s.sql))
                return;
            armado_ = false;
            encerraSessaoDoModulo();
        });
    }

    bool armado_ = true;
    bool bloqueada_ = false;
    int observador_ = 0;
};

class ReconnectionTest : public SessaoEncerrada<EditorFixture>, public ::testing::WithParamInterface<Falha> {};

TEST_P(ReconnectionTest, TheBuyersFreightStaysAndGravaStoresItAfterTheSessionEnds)
{
    const Falha& falha = GetParam();
    const auto ordem = fx.order();
    encerraAoEnviar(QString::fromLatin1(falha.noEnvioDe));
    if (falha.avisa)
        boxes.expect(MsgResult::Ok, connectionRestoredText());
    bool ficouAberto = false;
    QString freteNaTela;
    QString freteGravadoAposFalha;
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtValorFrete, QStringLiteral("42"));
        e.B_Grava->click();
        ficouAberto = e.isVisible();
        freteNaTela = e.edtValorFrete->text();
        freteGravadoAposFalha = gravado(ordem.numero, QStringLiteral("FRETE"));
        if (ficouAberto)
            e.B_Grava->click();
        EXPECT_FALSE(e.isVisible()) << "the second Grava did not close the editor";
    });

    EXPECT_FALSE(armado_) << "the statement never came";
    EXPECT_EQ(boxes.shown().size(), falha.avisa ? 1u : 0u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ficouAberto, falha.avisa);
    if (falha.avisa) {
        EXPECT_EQ(freteNaTela, QStringLiteral("42"));
        EXPECT_EQ(freteGravadoAposFalha, QStringLiteral("0"));
    }
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("42"));
    // The new session was set up as the first: the company and the role are there.
    EXPECT_EQ(column(QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL")), QStringList{QStringLiteral("1")});
}

INSTANTIATE_TEST_SUITE_P(Falhas, ReconnectionTest,
                         ::testing::Values(Falha{"AntesDaGravacao", "START TRANSACTION", false},
                                           Falha{"NaGravacaoDaOrdem", "UPDATE", true},
                                           Falha{"NoCommit", "COMMIT", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A new payment condition changes the order's total, which is stored with the installments it
// generates: a session ended in that save stores neither, the buyer is told, and "Grava" then
// stores both. It used to say nothing and forget the installments, so that the save refused them
// as divergent and wrote the new total beside the old installments.
class InstallmentsReconnectionTest : public ReconnectionTest {
protected:
    QStringList parcelas(std::int64_t numero)
    {
        return committed(QStringLiteral("SELECT VALOR_PARCELA FROM TAURA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = %1 "
                                        "ORDER BY DATA_VENCIMENTO")
                             .arg(numero));
    }
};

TEST_P(InstallmentsReconnectionTest, TheNewTotalAndItsInstallmentsAreStoredTogetherByTheNextGrava)
{
    const int cond = fx.paymentCondition({{7, 50}, {14, 50}}, 10);
    const auto ordem = fx.order({.previsaoEntrega = TDateTime::fromParts(2025, 3, 25),
                                 .items = {{.quantidade = 2, .valorUnitario = 100}}});
    const QString totalAntes = gravado(ordem.numero, QStringLiteral("VALOR_TOTAL"));
    const QStringList parcelasAntes = parcelas(ordem.numero);
    armado_ = false;
    encerraAoEnviar(QString::fromLatin1(GetParam().noEnvioDe));
    boxes.expect(MsgResult::Yes, QStringLiteral("Esta mudança irá regerar as parcelas!"))
        .expect(MsgResult::Ok, connectionRestoredText());
    QString totalAposFalha;
    QStringList parcelasAposFalha;
    altera(ordem.numero, [&](Editor& e) {
        e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
        campo("ID_CONDICAO_PAGAMENTO_COMPRA").setAsInteger(cond);
        armado_ = true;
        e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
        EXPECT_FALSE(armado_) << "the statement never came";
        EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 180);
        totalAposFalha = gravado(ordem.numero, QStringLiteral("VALOR_TOTAL"));
        parcelasAposFalha = parcelas(ordem.numero);
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible()) << "the second Grava did not close the editor";
    });
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(totalAposFalha, totalAntes);
    EXPECT_EQ(parcelasAposFalha, parcelasAntes);
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("180"));
    EXPECT_EQ(parcelas(ordem.numero), (QStringList{QStringLiteral("90"), QStringLiteral("90")}));
}

INSTANTIATE_TEST_SUITE_P(Falhas, InstallmentsReconnectionTest,
                         ::testing::Values(Falha{"NaGravacaoDaOrdem", "UPDATE", true},
                                           Falha{"NasParcelas", "DECLARE", true},
                                           Falha{"NoCommit", "COMMIT", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The session opened in place of the lost one is set up as the first was (role, national-language
// settings, company) and keeps the company the host set last; the statement that found the
// session lost reports itself as not saved and is not run again.
TEST_F(ReconnectionTest, TheNewSessionIsSetUpAgainWithTheCompanyTheHostSetLast)
{
    const int filial = fx.company();
    library.SetEmpresa(filial);
    encerraSessaoDoModulo();
    recorder.clear();
    const QString marca = QStringLiteral("UPDATE TAURA.USUARIO SET NOME = 'depois da perda' WHERE USERNAME = 'COMPRADOR'");
    try {
        exec(marca);
        ADD_FAILURE() << "a statement on the ended session did not fail";
    } catch (const ConnectionLost& e) {
        EXPECT_TRUE(e.restored()) << e.message().toStdString();
        EXPECT_EQ(e.message(), connectionRestoredText());
    }
    const QStringList enviados = recorder.texts();
    auto posicao = [&](const QString& inicio) {
        for (qsizetype i = 0; i < enviados.size(); ++i)
            if (enviados[i].startsWith(inicio))
                return i;
        return qsizetype(-1);
    };
    const qsizetype papel = posicao(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY"));
    const qsizetype nls = posicao(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"));
    const qsizetype empresa = posicao(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"));
    EXPECT_GE(papel, 1) << enviados.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(nls, papel);
    EXPECT_GT(empresa, nls);
    EXPECT_EQ(enviados.count(marca), 1) << "the failed statement was sent again";
    EXPECT_EQ(committed(QStringLiteral("SELECT NOME FROM TAURA.USUARIO WHERE USERNAME = 'COMPRADOR'")),
              QStringList{QStringLiteral("Comprador de Teste")});
    EXPECT_EQ(column(QStringLiteral("SELECT TAURA.PKG_TAURA.GET_EMPRESA FROM DUAL")), QStringList{QString::number(filial)});
}

// A list being read from the lost session reports the loss when it reads on, and the session
// that replaced the lost one serves on: one new session, not one per failure.
TEST_F(ReconnectionTest, AListReadFromTheLostSessionDoesNotOpenAnotherSession)
{
    addCities(1, 5);
    auto lista = connection().openOnDemand(QStringLiteral("SELECT CODIGO_CIDADE FROM TAURA_FIN.CIDADE ORDER BY 1"), {}, 2);
    ASSERT_TRUE(lista->next());
    encerraSessaoDoModulo();
    recorder.clear();
    EXPECT_THROW(exec(QStringLiteral("UPDATE TAURA_FIN.CIDADE SET NOME = NOME WHERE CODIGO_CIDADE = 1")), ConnectionLost);
    ASSERT_TRUE(lista->next());  // the part read before the loss
    try {
        lista->next();
        ADD_FAILURE() << "the list read on from the lost session";
    } catch (const ConnectionLost& e) {
        EXPECT_TRUE(e.restored());
    }
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TAURA_FIN.CIDADE")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(recorder.texts().filter(QStringLiteral("SET ROLE")).size(), 1) << recorder.texts().join(QLatin1Char('\n')).toStdString();
}

// The database cannot be reached when the session is lost: the buyer is told so and may try again;
// the typed freight stays, leaving asks before discarding it, and once the database answers again
// "Grava" stores it.
TEST_F(ReconnectionTest, AnUnreachableDatabaseKeepsTheTypedWorkAndOffersToTryAgain)
{
    const auto ordem = fx.order();
    observador_ = connection().monitor().addObserver([this](const MonitoredStatement& s) {
        if (!armado_ || s.sql != QLatin1String("COMMIT"))
            return;
        armado_ = false;
        encerraSessaoDoModulo();
        aceitaConexoes(false);
    });
    boxes.expect(MsgResult::Yes, QStringLiteral("o banco de dados não responde"))
        .expect(MsgResult::No, QStringLiteral("Tentar conectar de novo?"))
        .expect(MsgResult::Cancel, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtValorFrete, QStringLiteral("42"));
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.edtValorFrete->text(), QStringLiteral("42"));
        e.B_Sair->click();
        EXPECT_TRUE(e.isVisible()) << "leaving discarded the typed work without asking";
        EXPECT_EQ(boxes.shown().size(), 3u);

        aceitaConexoes(true);
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(boxes.shown().size(), 3u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("42"));
}

// ---- The closing ------------------------------------------------------------------------------

// Where the closing's transaction loses its session: the statement holding this text.
struct FalhaNoFechamento {
    const char* nome;
    const char* trecho;
};

void PrintTo(const FalhaNoFechamento& f, std::ostream* os)
{
    *os << f.nome;
}

class ClosingReconnection : public SessaoEncerrada<ClosingFixture>,
                            public ::testing::WithParamInterface<FalhaNoFechamento> {};

// The closing (approval block and the row, one transaction) loses its session: the buyer reads
// the one message, the order is as it was (not approved, items not approved, still "Pendente" in
// the window), and pressing "Fechar" again closes it.
TEST_P(ClosingReconnection, LeavesTheOrderPendingAndFecharAgainClosesIt)
{
    limiteEmpresa(100);
    const OrderKey o = pronta();
    const QStringList itensAntes = itens(o.numero, "APROVADO");
    QStringList aprovacaoAposFalha;
    QString situacaoAposFalha;
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento).expect(MsgResult::Ok, connectionRestoredText());
        encerraNoTrecho(QString::fromLatin1(GetParam().trecho));
        e.B_FecharReabrir->click();
        ASSERT_FALSE(armado_) << "the statement never came";
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_EQ(e.txtSituacao->text(), kPendente);
        EXPECT_TRUE(e.permiteAlteracao);
        aprovacaoAposFalha = aprovacao(o.numero);
        situacaoAposFalha = situacao(o.numero);
        EXPECT_EQ(itens(o.numero, "APROVADO"), itensAntes);

        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
        EXPECT_EQ(boxes.shown().size(), 3u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Reabrir"));
        EXPECT_EQ(e.txtSituacao->text(), kAguardando);
    });
    EXPECT_EQ(aprovacaoAposFalha, naoAprovada());
    EXPECT_EQ(situacaoAposFalha, kPendente);
    EXPECT_EQ(situacao(o.numero), kAguardando);
    EXPECT_EQ(aprovacao(o.numero), (QStringList{"S", "1", "0", "data", "data"}));
    EXPECT_EQ(itens(o.numero, "APROVADO"), (QStringList{"1", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Falhas, ClosingReconnection,
                         ::testing::Values(FalhaNoFechamento{"NaLeituraDaSituacao", "FOR UPDATE"},
                                           FalhaNoFechamento{"NoBlocoDeAprovacao", "SET APROVADO = DECODE"},
                                           FalhaNoFechamento{"NoCommit", "COMMIT"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The sending ------------------------------------------------------------------------------

// Where a sending loses its session: the first statement holding this text.
struct FalhaNoEnvio {
    const char* nome;
    const char* trecho;
};

void PrintTo(const FalhaNoEnvio& f, std::ostream* os)
{
    *os << f.nome;
}

class SendingReconnection : public SessaoEncerrada<EnvioTest>, public ::testing::WithParamInterface<FalhaNoEnvio> {
protected:
    // The orders the sending marked, and whether each has one e-mail with its document.
    void confereCadaOrdem(const std::vector<OrderKey>& ordens)
    {
        int marcadas = 0;
        for (const OrderKey& o : ordens)
            marcadas += enviada(o) == QLatin1String("1") ? 1 : 0;
        EXPECT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), marcadas);
        EXPECT_EQ(anexos(QStringLiteral("ID_NOTIFICACAO")), notificacoes(QStringLiteral("ID_NOTIFICACAO")));
    }
};

// Two orders are e-mailed and the session ends at one moment of the sending: each order is
// either untouched or e-mailed once with its document and marked; sending the untouched again
// e-mails each order once in all.
TEST_P(SendingReconnection, EachOrderIsUntouchedOrMailedOnceAndSendingAgainMailsItOnce)
{
    const std::vector<OrderKey> ordens{ordemDe(QStringLiteral("E")), ordemDe(QStringLiteral("E"))};
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail")).expect(MsgResult::Ok, connectionRestoredText());
    encerraNoTrecho(QString::fromLatin1(GetParam().trecho));
    envia(ordens);
    EXPECT_FALSE(armado_) << "the statement never came";
    // One message: the sending ends there, as the session's key lists of the orders went with it.
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    confereCadaOrdem(ordens);

    std::vector<OrderKey> naoEnviadas;
    for (const OrderKey& o : ordens)
        if (enviada(o) != QLatin1String("1"))
            naoEnviadas.push_back(o);
    ASSERT_FALSE(naoEnviadas.empty()) << "the session ended and nothing failed";
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia(naoEnviadas);
    EXPECT_EQ(boxes.shown().size(), 3u) << boxes.texts().join(u'\n').toStdString();
    confereCadaOrdem(ordens);
    for (const OrderKey& o : ordens)
        EXPECT_EQ(enviada(o), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Falhas, SendingReconnection,
                         ::testing::Values(FalhaNoEnvio{"NaLeituraDaOrdem", "FOR UPDATE"},
                                           FalhaNoEnvio{"NoEmail", "insert into taura.notificacao"},
                                           FalhaNoEnvio{"NoPdf", "INSERT INTO TAURA.NOTIFICACAO_ANEXO"},
                                           FalhaNoEnvio{"NaMarca", "set enviada = 1"},
                                           FalhaNoEnvio{"NoCommit", "COMMIT"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The session ends while the statement is under way on the server: a trigger makes it wait for a
// lock the owner holds, and another connection ends the session once the statement waits.
struct EsperaNoEnvio {
    const char* nome;
    const char* gatilho;  // the trigger's table, moment and condition
};

void PrintTo(const EsperaNoEnvio& e, std::ostream* os)
{
    *os << e.nome;
}

class SendingReconnectionWhileWaiting : public SessaoEncerrada<EnvioTest>,
                                        public ::testing::WithParamInterface<EsperaNoEnvio> {
protected:
    static constexpr const char* kTrava = "4401";

    // Statements of the module that reach the trigger wait until libera.
    void prende()
    {
        server::exec(trava_.get(),
                     QByteArray("CREATE FUNCTION \"TAURA\".\"TESTE_ESPERA\"() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                                "BEGIN PERFORM pg_advisory_xact_lock(")
                         + kTrava + "); RETURN NEW; END\n$$");
        server::exec(trava_.get(), QByteArray("CREATE TRIGGER \"TESTE_ESPERA\" ") + GetParam().gatilho
                                        + " EXECUTE FUNCTION \"TAURA\".\"TESTE_ESPERA\"()");
        server::exec(trava_.get(), QByteArray("SELECT pg_advisory_lock(") + kTrava + ")");
    }
    void libera()
    {
        server::exec(trava_.get(), QByteArray("SELECT pg_advisory_unlock(") + kTrava + ")");
        const QByteArray gatilho = GetParam().gatilho;
        const QByteArray tabela = gatilho.mid(gatilho.indexOf(" ON ") + 4).split(' ').front();
        server::exec(trava_.get(), "DROP TRIGGER \"TESTE_ESPERA\" ON " + tabela);
    }
    // Watches from a connection of its own: the module's session is ended once it waits for the lock.
    void vigia()
    {
        vigia_ = std::thread([this, url = fx.path()] {
            server::PgConnection c = server::connect(url);
            while (!para_) {
                server::PgResult r = server::exec(
                    c.get(), "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = current_database() "
                             "AND usename = 'COMPRADOR' AND wait_event_type = 'Lock' AND wait_event = 'advisory'");
                if (PQntuples(r.get()) > 0) {
                    encerrada_ = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    void TearDown() override
    {
        para_ = true;
        if (vigia_.joinable())
            vigia_.join();
        SessaoEncerrada<EnvioTest>::TearDown();
    }

    server::PgConnection trava_ = dono();
    std::thread vigia_;
    std::atomic<bool> para_{false};
    std::atomic<bool> encerrada_{false};
};

TEST_P(SendingReconnectionWhileWaiting, EachOrderIsUntouchedOrMailedOnceAndSendingAgainMailsItOnce)
{
    const std::vector<OrderKey> ordens{ordemDe(QStringLiteral("E")), ordemDe(QStringLiteral("E"))};
    abre();
    prende();
    vigia();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail")).expect(MsgResult::Ok, connectionRestoredText());
    envia(ordens);
    para_ = true;
    vigia_.join();
    libera();
    EXPECT_TRUE(encerrada_) << "the statement never waited";
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), 0);
    EXPECT_EQ(anexos(QStringLiteral("ID_NOTIFICACAO")).size(), 0);
    for (const OrderKey& o : ordens)
        EXPECT_EQ(enviada(o), QStringLiteral("0"));

    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia(ordens);
    EXPECT_EQ(boxes.shown().size(), 3u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), 2);
    EXPECT_EQ(anexos(QStringLiteral("ID_NOTIFICACAO")), notificacoes(QStringLiteral("ID_NOTIFICACAO")));
    for (const OrderKey& o : ordens)
        EXPECT_EQ(enviada(o), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, SendingReconnectionWhileWaiting,
    ::testing::Values(EsperaNoEnvio{"NoPdf", "BEFORE INSERT ON \"TAURA\".\"NOTIFICACAO_ANEXO\" FOR EACH ROW"},
                      EsperaNoEnvio{"NaMarca", "BEFORE UPDATE ON \"TAURA_MAT\".\"ORDEM_COMPRA\" FOR EACH ROW "
                                               "WHEN (NEW.\"ENVIADA\" = 1 AND OLD.\"ENVIADA\" = 0)"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace erp::test
