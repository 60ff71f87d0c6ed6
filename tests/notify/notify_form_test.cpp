/*
 * Runs the writer's notificar against a fresh fixture database and checks the outcome through a
 * second session, which sees only committed rows. A test fills a TNotificacoes from an entity with
 * tags and from attachments, passes its address to a TNotificacoesList and hands that list to the
 * writer. The writer reaches the database through the session that SetUp puts in Global_Library,
 * so the session must be open before a test calls it. Message boxes are answered by a script, and
 * a recorder on the same connection shows which statements were sent and in what order.
 */
#include "notify/notify_form.h"

#include "module/global_library.h"
#include "platform/data/statement_monitor.h"
#include "platform/erpdb/ora_driver.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using erp::MsgResult;
using erp::Variant;

// The module's session on a fresh ERP database (role, national settings, company 1), a
// notification process 2 and a folder for the files to attach.
class NotifyFormFixture : public ::testing::Test {
protected:
    // The order matters: the global session is in place and open before the writer is created, and
    // the process row exists before a notification refers to it.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // folder for its files.
        ASSERT_TRUE(files.isValid());
        erp::erpdb::registerOraDriver();
        // Kept so that TearDown can put back whatever the global pointed to before this test.
        previous_ = Global_Library;
        session_ = std::make_unique<TGlobal_Library>();
        // The global is a plain pointer; session_ keeps the ownership.
        Global_Library = session_.get();
        erp::Connection& c = session_->DBXConnection;
        c.setParam(QStringLiteral("Database"), fx.path());
        c.setParam(QStringLiteral("User_Name"), QString::fromLatin1(Fx::kUser));
        c.setParam(QStringLiteral("Password"), fx.password(QString::fromLatin1(Fx::kUser)));
        // The session's own set-up, with the role password quoted: the fixture's generated
        // password may begin with a digit, which only the quoted form accepts.
        c.afterConnect = [this](erp::Connection& connection) {
            // Registered before the next statement, whose text carries the password.
            connection.addSecret(fx.rolePassword());
            connection.executeDirect(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY \"%1\"")
                                         .arg(fx.rolePassword()));
            connection.executeDirect(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"));
            connection.executeDirect(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"),
                                     {{QStringLiteral("empresa"), Variant(1.0)}});
        };
        // The hook is assigned before this call because the connection is made here; set later, it
        // would miss the connect and the role and company would not be set.
        c.open();

        // ID 2 is the process that preenche gives each notification.
        fx.insert(QStringLiteral("TAURA.PROCESSO_NOTIFICACAO"),
                  {{QStringLiteral("ID_PROCESSO_NOTIFICACAO"), Variant(std::int64_t{2})},
                   {QStringLiteral("DESCRICAO"), Variant("Ordem de compra")},
                   {QStringLiteral("REMETENTE_DEFAULT"), Variant("compras@empresa.com.br")}});
        writer = std::make_unique<TF_NotifyXE>();
    }

    void TearDown() override
    {
        // The writer goes first, while its session still exists. The global is then put back
        // before the session is freed, so it does not point to a destroyed object.
        writer.reset();
        Global_Library = previous_;
        session_.reset();
    }

    erp::Connection& connection() { return session_->DBXConnection; }

    // Returns the full path for use as caminhoArquivo. The QFile closes when the function returns,
    // so the bytes are flushed before notificar opens the file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    // Values 0 to 255 in order. The zero byte, the line breaks and the bytes above 127 would show
    // a cut at the terminator or a conversion as text.
    static QByteArray everyByteValue()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        return bytes;
    }

    // With the default idEntidade of 0 the file goes along with the notification of entity 9 or
    // 10. Any other value ties it to that entity, as the test with 7 against 9 shows.
    static TAnexo anexo(const QString& nome, const QString& caminho, std::int32_t idEntidade = 0)
    {
        TAnexo a;
        a.nomeArquivo = Variant(nome);
        a.caminhoArquivo = Variant(caminho);
        a.idEntidade = Variant(idEntidade);
        return a;
    }

    // A purchase order e-mail as the sending dialog fills it, for the given entity.
    static void preenche(TNotificacoes& n, TEntidade& entidade)
    {
        n.chave = Variant(std::int64_t{202557});
        n.tabela = Variant("TAURA_MAT.ORDEM_COMPRA");
        n.remetente = Variant("compras@empresa.com.br");
        // Two addresses in one value, separated by a semicolon; they are stored as one text in a
        // single row.
        n.destinatario = Variant("vendas@fornecedor.com.br;pedidos@fornecedor.com.br");
        n.assunto = Variant("Ordem de Compra <NUMERO_ORDEM_COMPRA>");
        // The supplier placeholder is in lower case while its tag is in upper case, so the stored
        // message also proves that case is ignored on the way through notificar.
        n.mensagem = Variant("Prezado <razao_social_fornecedor>,\nsegue a ordem <NUMERO_ORDEM_COMPRA>.\nAnexos: <LISTA_ANEXO>");
        n.nome = Variant("Ferragens Sul Ltda");
        n.codigoEmpresa = Variant(std::int32_t{1});
        n.idProcesso = Variant(std::int32_t{2});
        // The entity is taken by reference. The tests declare it before the notification, so it
        // outlives it.
        n.setEntidade(entidade);
    }

    static TEntidade entidade(std::int32_t id)
    {
        TEntidade e;
        e.idEntidade = Variant(id);
        // The value given here is a starting one: notificar replaces it with the names of the
        // files that go along. Two files give "ORDEM_COMPRA.PDF; CONDICOES.PDF", and none gives an
        // empty text.
        e.adicionarTag(Variant("<LISTA_ANEXO>"), Variant("ORDEM_COMPRA.PDF"));
        e.adicionarTag(Variant("<NUMERO_ORDEM_COMPRA>"), Variant("2025/57"));
        e.adicionarTag(Variant("<RAZAO_SOCIAL_FORNECEDOR>"), Variant("Ferragens Sul Ltda"));
        return e;
    }

    // Committed rows, read by another session of the same database.
    erp::erpdb::ResultSet committed(const QString& sql) { return fx.admin().query(sql); }

    // Finds a value by column name, so the tests do not depend on the order of the SELECT list.
    // The row is not checked here; callers assert the row count first.
    static Variant cell(const erp::erpdb::ResultSet& r, int row, const char* column)
    {
        const int c = r.columnIndex(QString::fromLatin1(column));
        EXPECT_GE(c, 0) << column;
        // An unknown column has already failed the test above; the empty Variant avoids indexing
        // with a negative position.
        return c < 0 ? Variant() : r.rows.at(row).at(c);
    }

    // A stored file, then one never written: the second fails once the first is written.
    void anexaUmQueExisteEUmQueFalta(TNotificacoes& n)
    {
        // Kept in members because the list is given their addresses: locals of this helper would
        // be gone by the time notificar reads them.
        existe = anexo(QStringLiteral("EXISTE.PDF"), writeFile(QStringLiteral("existe.pdf"), "ok"));
        falta = anexo(QStringLiteral("FALTA.PDF"), files.filePath(QStringLiteral("falta.pdf")));
        n.ListaAnexos.add(QStringLiteral("EXISTE.PDF"), &existe);
        n.ListaAnexos.add(QStringLiteral("FALTA.PDF"), &falta);
    }

    using Fx = erp::erpdb::testing::ErpFixture;
    // Declared before session_, so the database is destroyed after the session that uses it.
    Fx fx;
    // Deletes the folder and its files when the fixture is destroyed.
    QTemporaryDir files;
    std::unique_ptr<TF_NotifyXE> writer;
    TAnexo existe;
    TAnexo falta;

private:
    std::unique_ptr<TGlobal_Library> session_;
    TGlobal_Library* previous_ = nullptr;
};

// Ordered by ID, so that row 0 is the notification whose number was drawn first.
const QString kNotificacoes = QStringLiteral(
    "SELECT ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, "
    "REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA "
    "FROM TAURA.NOTIFICACAO ORDER BY ID_NOTIFICACAO");
// Ordered by ID as well, which gives the files in the order they were stored.
const QString kAnexos = QStringLiteral(
    "SELECT ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO "
    "FROM TAURA.NOTIFICACAO_ANEXO ORDER BY ID_NOTIFICACAO_ANEXO");

// Compares the columns of one queued e-mail with what preenche supplied, and the stored file with
// the bytes on disk.
TEST_F(NotifyFormFixture, WritesTheRowAndTheFileByteForByte)
{
    TEntidade e = entidade(9);
    const QByteArray bytes = everyByteValue();
    TAnexo pdf = anexo(QStringLiteral("ORDEM_COMPRA.PDF"), writeFile(QStringLiteral("ORDEM_COMPRA.PDF"), bytes));
    TNotificacoes n;
    preenche(n, e);
    n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &pdf);
    TNotificacoesList lista;
    lista.add(QStringLiteral("202557"), &n);

    erp::test::ScriptedDialogs boxes;  // any box fails the test
    EXPECT_TRUE(writer->notificar(lista));

    const auto rows = committed(kNotificacoes);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(cell(rows, 0, "ID_PROCESSO_NOTIFICACAO").toInt(), 2);
    // The insert uses trunc(sysdate), so the expected value is the fixture database's current day
    // at midnight.
    EXPECT_EQ(cell(rows, 0, "DATA_CRIACAO").toDateTime(), erp::TDateTime::fromParts(2025, 3, 15));
    // Filled by the database from the connected user, not from the notification.
    EXPECT_EQ(cell(rows, 0, "USUARIO_CRIACAO").toString(), QString::fromLatin1(Fx::kUser));
    EXPECT_EQ(cell(rows, 0, "TIPO").toString(), QStringLiteral("E"));
    EXPECT_EQ(cell(rows, 0, "REMETENTE").toString(), QStringLiteral("compras@empresa.com.br"));
    EXPECT_EQ(cell(rows, 0, "DESTINATARIO").toString(),
              QStringLiteral("vendas@fornecedor.com.br;pedidos@fornecedor.com.br"));
    // <NUMERO_ORDEM_COMPRA> became 2025/57; the subject goes through the tags as the message does.
    EXPECT_EQ(cell(rows, 0, "ASSUNTO").toString(), QStringLiteral("Ordem de Compra 2025/57"));
    EXPECT_EQ(cell(rows, 0, "MENSAGEM").toString(),
              QStringLiteral("Prezado Ferragens Sul Ltda,\nsegue a ordem 2025/57.\nAnexos: ORDEM_COMPRA.PDF"));
    EXPECT_EQ(cell(rows, 0, "ENVIADO").toInt(), 0);
    EXPECT_EQ(cell(rows, 0, "TABELA").toString(), QStringLiteral("TAURA_MAT.ORDEM_COMPRA"));
    // The key was given as the integer 202557 and is read back as text.
    EXPECT_EQ(cell(rows, 0, "CHAVE").toString(), QStringLiteral("202557"));
    EXPECT_EQ(cell(rows, 0, "CODIGO_EMPRESA").toInt(), 1);

    const auto anexos = committed(kAnexos);
    ASSERT_EQ(anexos.rows.size(), 1u);
    // The attachment must carry the number of the notification row it belongs to.
    EXPECT_EQ(cell(anexos, 0, "ID_NOTIFICACAO").toInt(), cell(rows, 0, "ID_NOTIFICACAO").toInt());
    EXPECT_EQ(cell(anexos, 0, "NOME_ARQUIVO").toString(), QStringLiteral("ORDEM_COMPRA.PDF"));
    EXPECT_EQ(cell(anexos, 0, "ANEXO").toBytes(), bytes);
}

TEST_F(NotifyFormFixture, SendsTheStatementsInOrder)
{
    TEntidade e = entidade(9);
    TAnexo pdf = anexo(QStringLiteral("A.PDF"), writeFile(QStringLiteral("A.PDF"), "%PDF"));
    TNotificacoes n;
    preenche(n, e);
    n.ListaAnexos.add(QStringLiteral("A.PDF"), &pdf);
    TNotificacoesList lista;
    lista.add(QStringLiteral("202557"), &n);

    // Created after SetUp, so the statements of connecting are not among those recorded.
    erp::StatementRecorder recorder(connection().monitor());
    ASSERT_TRUE(writer->notificar(lista));

    // The row and its file in one transaction: the block does not commit the row on its own.
    const QStringList texts = recorder.texts();
    // Number, start, notification, file, commit. Fatal, because the checks below index the list up
    // to 4.
    ASSERT_EQ(texts.size(), 5);
    // The number is drawn before the transaction starts. Both the row and its attachments need it,
    // and a sequence does not give a number back on rollback.
    EXPECT_EQ(texts[0], QStringLiteral("SELECT TAURA.SQ_NOTIFICACAO.NEXTVAL SEQUENCIAL FROM DUAL"));
    EXPECT_EQ(texts[1], QStringLiteral("START TRANSACTION"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("BEGIN\ninsert into taura.notificacao\n")));
    // Date and user are worked out by the server, so they do not depend on the client's clock.
    EXPECT_TRUE(texts[2].contains(QStringLiteral("\ntrunc(sysdate),\ntrim(user),\n")));
    EXPECT_TRUE(texts[2].endsWith(QStringLiteral(":codigo_empresa);\nEND;")));
    EXPECT_TRUE(texts[3].contains(QStringLiteral("TAURA.SQ_NOTIFICACAO_ANEXO.NEXTVAL")));
    EXPECT_EQ(texts[4], QStringLiteral("COMMIT"));
}

TEST_F(NotifyFormFixture, ListsBothAttachmentsJoined)
{
    TEntidade e = entidade(9);
    // The name on disk differs from nomeArquivo on purpose: the stored name comes from
    // nomeArquivo, not from the path.
    TAnexo a = anexo(QStringLiteral("ORDEM_COMPRA.PDF"), writeFile(QStringLiteral("a.pdf"), "a"));
    TAnexo b = anexo(QStringLiteral("CONDICOES.PDF"), writeFile(QStringLiteral("b.pdf"), "b"));
    TNotificacoes n;
    preenche(n, e);
    // Not in alphabetical order, so the checks below prove that the order of adding is kept, both
    // in the message and in the rows.
    n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &a);
    n.ListaAnexos.add(QStringLiteral("CONDICOES.PDF"), &b);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    EXPECT_TRUE(writer->notificar(lista));

    const auto rows = committed(kNotificacoes);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_TRUE(cell(rows, 0, "MENSAGEM").toString().endsWith(
        QStringLiteral("Anexos: ORDEM_COMPRA.PDF; CONDICOES.PDF")));
    const auto anexos = committed(kAnexos);
    ASSERT_EQ(anexos.rows.size(), 2u);
    EXPECT_EQ(cell(anexos, 0, "NOME_ARQUIVO").toString(), QStringLiteral("ORDEM_COMPRA.PDF"));
    EXPECT_EQ(cell(anexos, 1, "NOME_ARQUIVO").toString(), QStringLiteral("CONDICOES.PDF"));
}

// An attachment tied to another entity is left out without a message, and the call still succeeds.
TEST_F(NotifyFormFixture, SkipsTheAttachmentOfAnotherEntity)
{
    TEntidade e = entidade(9);
    // Tied to entity 7, while the notification belongs to entity 9.
    TAnexo outra = anexo(QStringLiteral("OUTRA.PDF"), writeFile(QStringLiteral("outra.pdf"), "x"), 7);
    TNotificacoes n;
    preenche(n, e);
    n.ListaAnexos.add(QStringLiteral("OUTRA.PDF"), &outra);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    EXPECT_TRUE(writer->notificar(lista));

    const auto rows = committed(kNotificacoes);
    ASSERT_EQ(rows.rows.size(), 1u);
    // The tag's starting value is gone too: with no file left the placeholder becomes an empty
    // text.
    EXPECT_TRUE(cell(rows, 0, "MENSAGEM").toString().endsWith(QStringLiteral("Anexos: ")));
    EXPECT_TRUE(committed(kAnexos).rows.empty());
}

// The list of names is written only into a tag that exists. Without it the placeholder stays in
// the message, yet the file is still stored.
TEST_F(NotifyFormFixture, WithoutListTagTheNamesGoNowhere)
{
    TEntidade e;
    e.idEntidade = Variant(std::int32_t{9});
    e.adicionarTag(Variant("<NUMERO_ORDEM_COMPRA>"), Variant("2025/57"));
    TAnexo pdf = anexo(QStringLiteral("ORDEM_COMPRA.PDF"), writeFile(QStringLiteral("a.pdf"), "a"));
    TNotificacoes n;
    preenche(n, e);
    n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &pdf);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    EXPECT_TRUE(writer->notificar(lista));

    const auto rows = committed(kNotificacoes);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_TRUE(cell(rows, 0, "MENSAGEM").toString().endsWith(QStringLiteral("Anexos: <LISTA_ANEXO>")));
    EXPECT_EQ(committed(kAnexos).rows.size(), 1u);
}

// Regression: the row was committed before its files, so a file that could not be stored left
// the e-mail queued without it.
TEST_F(NotifyFormFixture, AMissingFileLeavesNothingQueued)
{
    TEntidade e = entidade(9);
    const QString caminho = files.filePath(QStringLiteral("ORDEM_COMPRA.PDF"));  // never written
    TAnexo pdf = anexo(QStringLiteral("ORDEM_COMPRA.PDF"), caminho);
    TNotificacoes n;
    preenche(n, e);
    n.ListaAnexos.add(QStringLiteral("ORDEM_COMPRA.PDF"), &pdf);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    erp::test::ScriptedDialogs boxes;
    // The text up to the cause; what follows depends on the error and is checked through the path
    // below.
    boxes.expect(MsgResult::Ok, QStringLiteral("Erro ao gerar Anexo Notificação. Erro: "));
    EXPECT_FALSE(writer->notificar(lista));

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, erp::MsgKind::Error);
    // The path tells the user which file could not be read.
    EXPECT_TRUE(boxes.shown()[0].text.contains(caminho));
    EXPECT_TRUE(committed(kNotificacoes).rows.empty());
    EXPECT_TRUE(committed(kAnexos).rows.empty());
    // A notification that was taken back must not leave its number in the list of those written.
    EXPECT_TRUE(writer->notificacoesGravadas.empty());
}

// The last insert succeeding used to hide an earlier attachment's failure from the caller; now
// the failure takes its notification back whole, the files stored before it too.
TEST_F(NotifyFormFixture, AnAttachmentFailureTakesBackTheWholeNotification)
{
    TEntidade e = entidade(9);
    TNotificacoes n;
    preenche(n, e);
    anexaUmQueExisteEUmQueFalta(n);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    erp::test::ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("Erro ao gerar Anexo Notificação. Erro: "));
    EXPECT_FALSE(writer->notificar(lista));

    EXPECT_TRUE(committed(kNotificacoes).rows.empty());
    EXPECT_TRUE(committed(kAnexos).rows.empty());
}

// Inside the caller's transaction nothing is committed, and a failed notification leaves
// nothing of itself there for the caller to commit.
TEST_F(NotifyFormFixture, InsideTheCallersTransactionAFailureLeavesNothingOfItsNotification)
{
    TEntidade e1 = entidade(9);
    TEntidade e2 = entidade(10);
    TNotificacoes falha;
    preenche(falha, e1);
    anexaUmQueExisteEUmQueFalta(falha);
    TNotificacoes valida;
    preenche(valida, e2);
    // The same file object as in the failed notification; its removal there must not affect its
    // storing here.
    valida.ListaAnexos.add(QStringLiteral("EXISTE.PDF"), &existe);
    TNotificacoesList lista;
    // Both entries have an empty key, and both are still processed.
    lista.add(QString(), &falha);
    lista.add(QString(), &valida);

    erp::test::ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("Erro ao gerar Anexo Notificação. Erro: "));
    connection().startTransaction();
    // False because one of the two failed, even though the other was written.
    EXPECT_FALSE(writer->notificar(lista));
    // The transaction belongs to the caller, so notificar may neither commit it nor roll it back
    // as a whole.
    EXPECT_TRUE(connection().inTransaction());
    EXPECT_TRUE(committed(kNotificacoes).rows.empty());  // nothing committed yet
    connection().commit();

    const auto rows = committed(kNotificacoes);
    ASSERT_EQ(rows.rows.size(), 1u);
    ASSERT_EQ(writer->notificacoesGravadas.size(), 1u);
    // The number kept by the writer must be that of the surviving row, not the one drawn for the
    // failed notification.
    EXPECT_EQ(cell(rows, 0, "ID_NOTIFICACAO").toInt(), writer->notificacoesGravadas.front());
    const auto anexos = committed(kAnexos);
    ASSERT_EQ(anexos.rows.size(), 1u);
    EXPECT_EQ(cell(anexos, 0, "ID_NOTIFICACAO").toInt(), writer->notificacoesGravadas.front());
}

// When the row itself is refused there is nothing to attach files to, so one message is expected,
// for the row, and the next notification is still tried.
TEST_F(NotifyFormFixture, RejectedNotificationSkipsItsFilesAndGoesOn)
{
    TEntidade e1 = entidade(9);
    TEntidade e2 = entidade(10);
    TAnexo pdf = anexo(QStringLiteral("A.PDF"), writeFile(QStringLiteral("a.pdf"), "a"));
    TNotificacoes semProcesso;
    preenche(semProcesso, e1);
    semProcesso.idProcesso = Variant();  // the queue requires a process
    semProcesso.ListaAnexos.add(QStringLiteral("A.PDF"), &pdf);
    TNotificacoes valida;
    preenche(valida, e2);
    TNotificacoesList lista;
    lista.add(QString(), &semProcesso);
    lista.add(QString(), &valida);

    erp::test::ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("Erro ao gerar Notificação. Erro: "));
    EXPECT_FALSE(writer->notificar(lista));

    // The one row is from the valid notification, which has no files of its own.
    EXPECT_EQ(committed(kNotificacoes).rows.size(), 1u);
    EXPECT_TRUE(committed(kAnexos).rows.empty());
}

TEST_F(NotifyFormFixture, EmptyListWritesNothing)
{
    erp::StatementRecorder recorder(connection().monitor());
    // An empty list returns false without a message, and not even the sequence is read.
    EXPECT_FALSE(writer->notificar(TNotificacoesList()));
    EXPECT_TRUE(recorder.statements().empty());
}

// A missing sequence is raised as an exception instead of being shown in a box, as no later
// notification could get a number either.
TEST_F(NotifyFormFixture, MissingSequenceEndsTheCall)
{
    fx.admin().execute(QStringLiteral("DROP SEQUENCE TAURA.SQ_NOTIFICACAO"));
    TEntidade e = entidade(9);
    TNotificacoes n;
    preenche(n, e);
    TNotificacoesList lista;
    lista.add(QString(), &n);

    try {
        writer->notificar(lista);
        // Reached only if notificar returns normally, which fails the test.
        FAIL() << "no error without the sequence";
    } catch (const erp::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Sequence TAURA.SQ_NOTIFICACAO não existe!"));
    }
    EXPECT_TRUE(committed(kNotificacoes).rows.empty());
}

TEST_F(NotifyFormFixture, FormattedSizeOfAFile)
{
    // 1536 / 1024 = 1.5, written with a decimal comma.
    EXPECT_EQ(writer->getTamanhoArquivoFormatado(writeFile(QStringLiteral("x.bin"), QByteArray(1536, 'x'))),
              QStringLiteral("1,5 Kb"));
    // A missing file has size -1, and the formatted text shows that value in bytes.
    EXPECT_EQ(writer->getTamanhoArquivoFormatado(files.filePath(QStringLiteral("nada.bin"))),
              QStringLiteral("-1 bytes"));
    EXPECT_EQ(writer->TamanhoArquivoBytes(files.filePath(QStringLiteral("nada.bin"))), -1);
}

}  // namespace
