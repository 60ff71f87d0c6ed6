// The supplier's payment preference and bank data window on the embedded ERP database: each
// payment method saved or refused with its message, the PIX key as typed, the bank code and its
// lookup, and the pending check of the closing agreeing with what the window stores.
#include "framework/framework_fixture.h"
#include "framework/lookup/lookup_dialogs.h"
#include "orders/details/ordem_compra_direta_detalhe_pagamento_dados_bancarios.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

using Janela = TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios;
using Script = std::function<void(Janela&)>;

// The name under which the scripted modals recognise the window when it opens.
const QString kJanela = QStringLiteral("TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios");
// The supplier's payment columns, in this order, as stored; "NULL" for null.
const QString kColunas = QStringLiteral(
    "FORMA_LANCAMENTO, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR, "
    "DIGITO_CONTA_CORRENTE, TIPO_CHAVE, CHAVE_PIX");
using Registro = std::vector<QString>;

// Methods and key types by their place in the radio groups.
enum Forma { Deposito = 0, Boleto = 1, Pix = 2 };
// The stored code is the place plus one, in two digits: Telefone 0 is kept as "01", Email 1 as
// "02", Aleatoria 3 as "04". The methods above are stored as the letters D, B and P.
enum Tipo { Telefone = 0, Email = 1, CpfCnpj = 2, Aleatoria = 3 };

// Tests open the window through abre() and act on it inside a script; what was stored is read back
// with registro() and pendente(), on the database and not from the window's controls.
class DadosBancariosFixture : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        // The two banks that tests type or look up by code. 999 is left out on purpose: a test
        // needs it to be unknown.
        admin(QStringLiteral("INSERT INTO TAURA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.')"));
        admin(QStringLiteral("INSERT INTO TAURA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAÚ UNIBANCO S.A.')"));
        // Comes after the base SetUp, as the dialogs are built on the module's connection. The
        // bank lookup test reaches its window through the global F_PesquisaGlobalXE.
        lookup::createLookupDialogs(&connection());
    }
    void TearDown() override { lookup::destroyLookupDialogs(); }

    // Shows the window for the supplier as the closing of an order does; script acts on it and
    // the window is closed afterwards if the script left it open.
    void abre(int fornecedor, const Script& script)
    {
        // The handler has to be in place before the window is shown, since the showing call
        // returns only once the window is closed. That is also why it may capture script by
        // reference.
        modals.on(kJanela, [&](QDialog& w) {
            // Qt gives keyboard focus just inside the active window. Without this, the focus
            // changes that trigger the checks on leaving an edit would not take place.
            QApplication::setActiveWindow(&w);
            script(static_cast<Janela&>(w));
            // A refused save leaves the window open, and so does a script that never closes it;
            // the modal call would then not return and the test would hang. B_Sair leaves without
            // saving.
            if (w.isVisible())
                static_cast<Janela&>(w).B_Sair->click();
        });
        MostraDadosBancarios(fornecedor);
    }

    Registro registro(int fornecedor)
    {
        // Read through the admin session and not the window's own, so a change shows once it has
        // been committed.
        const erpdb::ResultSet r = fx.admin().query(
            QStringLiteral("SELECT %1 FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = %2").arg(kColunas).arg(fornecedor));
        Registro valores;
        // The supplier has to exist, as the first row is taken without a check; the test of an
        // unknown supplier therefore does not call this. Writing null as "NULL" keeps it apart
        // from an empty text.
        for (const Variant& v : r.rows.at(0))
            valores.push_back(v.isNull() ? QStringLiteral("NULL") : v.toString());
        return valores;
    }

    // What the closing of an order asks: 1 when the supplier's data is incomplete.
    int pendente(int fornecedor)
    {
        // A query that gives no row would read as 0, the same as a supplier with complete data.
        return column(QStringLiteral("SELECT TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(%1) FROM TAURA.DUAL")
                          .arg(fornecedor))
            .value(0)
            .toInt();
    }

    ScriptedDialogs boxes;
    ScriptedModals modals;
};

// The user's actions, each as the user does it.
void escolhe(DataRadioGroup& grupo, int item)
{
    // Clicks the button instead of setting the index, so that the window reacts as it does to the
    // user: fields open, close and clear on the click.
    grupo.button(item)->click();
}

// Replaces the content of an edit by typing over the selection. An empty text sends no key, so the
// old content stays: the cases that need an empty field start from a supplier without that value,
// as deposit_without_bank does with banco set to nullopt.
void digita(QLineEdit& edit, const QString& texto)
{
    edit.setFocus(Qt::TabFocusReason);
    edit.selectAll();
    QTest::keyClicks(&edit, texto);
}

// The key is a memo and not a QLineEdit, so digita() cannot take it; the steps are the same.
void digitaChave(Janela& j, const QString& texto)
{
    j.DBM_ChavePix->setFocus(Qt::TabFocusReason);
    j.DBM_ChavePix->selectAll();
    QTest::keyClicks(j.DBM_ChavePix, texto);
}

// Builds a script that fills in a deposit. It runs later, inside the open window, so the texts are
// captured as pointers and have to be literals or otherwise outlive the test.
Script deposito(const char* banco, const char* agencia, const char* digitoAgencia, const char* conta,
                const char* digitoConta)
{
    return [=](Janela& j) {
        // The method comes first: the agency and account edits are closed under the other methods
        // and would not take the typing.
        escolhe(*j.DBRG_FormaLancamento, Deposito);
        digita(*j.DBE_Banco, QString::fromLatin1(banco));
        digita(*j.DBE_Agencia, QString::fromLatin1(agencia));
        digita(*j.DBE_DigitoAgencia, QString::fromLatin1(digitoAgencia));
        digita(*j.DBE_ContaCorrente, QString::fromLatin1(conta));
        digita(*j.DBE_DigitoConta, QString::fromLatin1(digitoConta));
    };
}

Script pix(int tipo, const char* chave)
{
    // The order matters: the method opens the key types, and the chosen type opens the key and
    // sets its length. A tipo below 0 leaves the type unchosen and an empty chave leaves the key
    // untouched, which gives the two cases of incomplete PIX data.
    return [=](Janela& j) {
        escolhe(*j.DBRG_FormaLancamento, Pix);
        if (tipo >= 0)
            escolhe(*j.DBRG_TipoChavePix, tipo);
        if (*chave)
            digitaChave(j, QString::fromUtf8(chave));
    };
}

// ---- Saving: each method stored or refused ------------------------------------------------

struct SaveCase {
    // One save: the supplier as stored before, the script that fills in the window, and the
    // outcome. A text in recusa means a refusal, and gravado is then not looked at.
    const char* name;
    erpdb::testing::SupplierRow inicial;
    Script preenche;
    QString recusa;      // empty: accepted
    Registro gravado{};  // when accepted: the columns of kColunas as stored
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct. It has to stay in the same namespace as SaveCase.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class DadosBancariosSave : public DadosBancariosFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DadosBancariosSave, StoresWhatTheMethodNeedsOrRefusesAndWritesNothing)
{
    const SaveCase& c = GetParam();
    const int fornecedor = fx.supplier(c.inicial);
    // Taken before the window opens, to show that a refused save changed neither the columns nor
    // the pending state.
    const Registro antes = registro(fornecedor);
    const int pendenteAntes = pendente(fornecedor);
    if (!c.recusa.isEmpty())
        boxes.expect(MsgResult::Ok, c.recusa);
    bool ficouAberta = false;
    abre(fornecedor, [&](Janela& j) {
        c.preenche(j);
        j.B_Grava->click();
        // Read inside the script, because abre() closes a window that is still open as soon as the
        // script returns.
        ficouAberta = j.isVisible();
    });

    // Stops the test when the count is wrong, as front() below must not be called on an empty
    // list. The texts of the boxes are printed to show what came up instead.
    ASSERT_EQ(boxes.shown().size(), c.recusa.isEmpty() ? 0u : 1u) << boxes.texts().join(u'\n').toStdString();
    if (!c.recusa.isEmpty()) {
        EXPECT_EQ(boxes.shown().front().text, c.recusa);
        EXPECT_EQ(boxes.shown().front().kind, MsgKind::Error);
        EXPECT_TRUE(ficouAberta);
        EXPECT_EQ(registro(fornecedor), antes);
        EXPECT_EQ(pendente(fornecedor), pendenteAntes);
        return;
    }
    EXPECT_FALSE(ficouAberta);
    EXPECT_EQ(registro(fornecedor), c.gravado);
    // The link between window and closing: whatever the window accepts, the closing must find
    // complete. That includes the random key saved for a supplier without a bank.
    EXPECT_EQ(pendente(fornecedor), 0);
}

using Row = erpdb::testing::SupplierRow;
const QString N = QStringLiteral("NULL");
// The messages hold accents, so they are read as UTF-8; read as Latin-1 they would not match.
QString s(const char* t) { return QString::fromUtf8(t); }

// Shared by deposit and boleto, which both need a bank. PIX does not: random_key is accepted
// without one.
const QString kMsgBanco = s("Atenção! É obrigatório informar o Banco! Por favor, verifique!!");

// An accepted save keeps what the method needs and nulls the rest: deposit drops key type and key,
// boleto keeps just the bank, PIX drops agency and account but leaves the bank, 1 in the default
// row. A telephone needs 11 digits, stored with "+55" in front as 14 characters; 10 digits are
// refused. A CPF/CNPJ passes with 11 or 14 digits and is refused with 12.
INSTANTIATE_TEST_SUITE_P(
    Methods, DadosBancariosSave,
    ::testing::Values(
        SaveCase{"deposit_completes_a_pix_supplier_and_drops_its_key",
                 Row{.formaLancamento = s("P"), .banco = std::nullopt, .tipoChave = s("02"), .chavePix = s("a@b.com")},
                 deposito("237", "1234", "5", "98765", "0"), {},
                 {s("D"), s("237"), s("1234"), s("5"), s("98765"), s("0"), N, N}},
        SaveCase{"deposit_without_bank", Row{.formaLancamento = {}, .banco = std::nullopt},
                 deposito("", "1234", "5", "98765", "0"), kMsgBanco},
        SaveCase{"deposit_without_account", Row{}, deposito("237", "1234", "5", "", "0"),
                 s("Atenção! É obrigatório informar a Conta! Por favor, verifique!!")},
        SaveCase{"deposit_without_agency_digit", Row{}, deposito("237", "1234", "", "98765", "0"),
                 s("Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!")},
        SaveCase{"deposit_without_account_digit", Row{}, deposito("237", "1234", "5", "98765", ""),
                 s("Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!")},
        // Stored as NULL it would leave the supplier incomplete: refused as no agency.
        SaveCase{"deposit_agency_zero", Row{}, deposito("237", "0", "5", "98765", "0"),
                 s("Atenção! É obrigatório informar a Agência! Por favor, verifique!!")},
        // The agency and account edits take digits only: a letter typed there never gets in,
        // so what is stored is the number typed around it, never NULL.
        SaveCase{"deposit_letters_typed_in_agency_and_account_stay_out", Row{},
                 deposito("237", "12a", "5", "9876x", "0"), {}, {s("D"), s("237"), s("12"), s("5"), s("9876"), s("0"), N, N}},
        SaveCase{"boleto_drops_agency_account_and_key",
                 Row{.formaLancamento = s("D"), .banco = 1, .agencia = 1234, .digitoAgencia = s("5"), .conta = 98765,
                     .digitoConta = s("0")},
                 [](Janela& j) { escolhe(*j.DBRG_FormaLancamento, Boleto); }, {},
                 {s("B"), s("1"), N, N, N, N, N, N}},
        // A key type left from an earlier PIX is cleared when the record is read.
        SaveCase{"boleto_supplier_with_a_stale_key_type",
                 Row{.formaLancamento = s("B"), .banco = 1, .tipoChave = s("02"), .chavePix = s("a@b.com")},
                 [](Janela& j) { EXPECT_EQ(j.DBRG_TipoChavePix->itemIndex(), -1); }, {},
                 {s("B"), s("1"), N, N, N, N, N, N}},
        SaveCase{"boleto_without_bank", Row{.formaLancamento = s("D"), .banco = std::nullopt},
                 [](Janela& j) { escolhe(*j.DBRG_FormaLancamento, Boleto); }, kMsgBanco},
        SaveCase{"no_method", Row{.formaLancamento = {}, .banco = std::nullopt}, [](Janela&) {},
                 s("Atenção! É obrigatório informar a Forma de Pagamento! Por favor, verifique!!")},
        SaveCase{"telephone_of_11_digits_gets_the_country_code", Row{}, pix(Telefone, "11987654321"), {},
                 {s("P"), s("1"), N, N, N, N, s("01"), s("+5511987654321")}},
        SaveCase{"telephone_of_10_digits", Row{}, pix(Telefone, "1198765432"),
                 s("Padrão tipo chave Telefone está incorreto! Por favor, verifique!")},
        SaveCase{"cpf_of_11_digits", Row{}, pix(CpfCnpj, "12345678901"), {},
                 {s("P"), s("1"), N, N, N, N, s("03"), s("12345678901")}},
        SaveCase{"cnpj_of_14_digits", Row{}, pix(CpfCnpj, "11222333000181"), {},
                 {s("P"), s("1"), N, N, N, N, s("03"), s("11222333000181")}},
        // Refused when the key is left for the save, once.
        SaveCase{"cpf_cnpj_of_12_digits", Row{}, pix(CpfCnpj, "123456789012"),
                 s("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!")},
        SaveCase{"email_without_at_sign", Row{}, pix(Email, "compras.fornecedor.com.br"),
                 s("Padrão tipo chave E-mail está incorreto! Por favor, verifique!")},
        // Quotes and a statement in the key are data: the key travels bound.
        SaveCase{"email_with_quotes_is_stored_as_typed", Row{}, pix(Email, "o'brien@x.com'); DELETE FROM X; --"), {},
                 {s("P"), s("1"), N, N, N, N, s("02"), s("o'brien@x.com'); DELETE FROM X; --")}},
        SaveCase{"random_key", Row{.banco = std::nullopt}, pix(Aleatoria, "7f3c9a2e-4b1d-4c3e"), {},
                 {s("P"), N, N, N, N, N, s("04"), s("7f3c9a2e-4b1d-4c3e")}},
        SaveCase{"pix_without_key_type", Row{}, pix(-1, ""),
                 s("Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!")},
        SaveCase{"pix_without_key", Row{}, pix(Telefone, ""),
                 s("Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The pending check and the window agree ------------------------------------------------

TEST_F(DadosBancariosFixture, AnIncompleteSupplierCompletedInTheWindowIsNoLongerPending)
{
    // Bank and agency are there; agency digit, account and account digit are missing, which makes
    // the supplier pending. The script types just these three.
    const int fornecedor = fx.supplier({.formaLancamento = QStringLiteral("D"), .banco = 1, .agencia = 1234});
    EXPECT_EQ(pendente(fornecedor), 1);
    abre(fornecedor, [](Janela& j) {
        digita(*j.DBE_DigitoAgencia, QStringLiteral("7"));
        // Twelve digits are more than a 32-bit integer holds, so the account must not pass through
        // one on its way to the table.
        digita(*j.DBE_ContaCorrente, QStringLiteral("123456789012"));
        // The account digit takes a letter, unlike the agency and account numbers.
        digita(*j.DBE_DigitoConta, QStringLiteral("X"));
        j.B_Grava->click();
    });
    EXPECT_EQ(pendente(fornecedor), 0);
    EXPECT_EQ(registro(fornecedor),
              (Registro{s("D"), s("1"), s("1234"), s("7"), s("123456789012"), s("X"), N, N}));
}

TEST_F(DadosBancariosFixture, CancellingWritesNothing)
{
    const int fornecedor = fx.supplier({.formaLancamento = QStringLiteral("D"), .banco = 1, .agencia = 1234,
                                        .digitoAgencia = QStringLiteral("5"), .conta = 98765,
                                        .digitoConta = QStringLiteral("0")});
    const Registro antes = registro(fornecedor);
    abre(fornecedor, [](Janela& j) {
        // Goes through several methods before leaving, so that a write made by any of these clicks
        // or edits would show.
        digita(*j.DBE_Agencia, QStringLiteral("4321"));
        escolhe(*j.DBRG_FormaLancamento, Pix);
        escolhe(*j.DBRG_TipoChavePix, Email);
        digitaChave(j, QStringLiteral("a@b.com"));
        escolhe(*j.DBRG_FormaLancamento, Boleto);
        j.B_Sair->click();
        EXPECT_FALSE(j.isVisible());
    });
    EXPECT_EQ(registro(fornecedor), antes);
    // The unchanged row is not enough: an UPDATE that was rolled back or wrote the same values
    // would leave it so. The monitor's text shows that no such statement was sent.
    EXPECT_FALSE(monitorText().contains(QStringLiteral("UPDATE"), Qt::CaseInsensitive)) << monitorText().toStdString();
}

TEST_F(DadosBancariosFixture, TheKeyIsBoundNotWrittenIntoTheStatement)
{
    const int fornecedor = fx.supplier();
    abre(fornecedor, [](Janela& j) {
        // pix() returns a script, which is run here at once on the open window.
        pix(Email, "x'y@z.com")(j);
        j.B_Grava->click();
    });
    const QString texto = monitorText();
    const qsizetype update = texto.indexOf(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR"));
    // The cut below starts at this position, so a statement that was not found has to end the test
    // here.
    ASSERT_GE(update, 0);
    // Searches just the statement, from UPDATE to the END; that closes its block, so the key may
    // appear elsewhere in the monitor's text without failing the test.
    EXPECT_FALSE(texto.mid(update, texto.indexOf(QStringLiteral("END;"), update) - update).contains(QStringLiteral("x'y")));
    EXPECT_EQ(registro(fornecedor).at(7), QStringLiteral("x'y@z.com"));
}

TEST_F(DadosBancariosFixture, AnUnknownSupplierIsNotSaved)
{
    boxes.expect(MsgResult::Ok, QStringLiteral("Fornecedor 9999 não encontrado."));
    abre(9999, [](Janela& j) {
        // Method and bank are filled in so that the window's own checks pass and the refusal comes
        // from the missing supplier.
        escolhe(*j.DBRG_FormaLancamento, Boleto);
        digita(*j.DBE_Banco, QStringLiteral("237"));
        j.B_Grava->click();
        EXPECT_TRUE(j.isVisible());
    });
}

// Saving never posts the record; should it ever be posted, its own change reaches the table.
TEST_F(DadosBancariosFixture, APostedRecordIsAppliedAndCommitted)
{
    // The account is missing, and yet the post below goes through: the checks of the save button
    // do not run on this path.
    const int fornecedor = fx.supplier({.formaLancamento = QStringLiteral("D"), .banco = 1, .agencia = 1234});
    abre(fornecedor, [](Janela& j) {
        // The window has the record in edit state from the start, so a field can be set without a
        // call to edit().
        Query& q = *j.Qr_FornecedorDadosBancario;
        q.fieldByName(QStringLiteral("DIGITO_AGENCIA")).setValue(QStringLiteral("9"));
        q.post();
        // Nothing is left waiting after the post. The window is then closed without saving, so the
        // digit read at the end was committed by the post itself.
        EXPECT_FALSE(q.updatesPending());
    });
    EXPECT_EQ(registro(fornecedor).at(3), QStringLiteral("9"));
}

// ---- The controls -----------------------------------------------------------------------

TEST_F(DadosBancariosFixture, ControlStatesFollowTheStoredMethodAndTheClickedOne)
{
    // Starts as a PIX supplier with a telephone key and no bank, so that the stored method opens
    // one set of controls and the clicks below then switch to the others.
    const int fornecedor = fx.supplier({.razaoSocial = QStringLiteral("ACME INSUMOS"), .formaLancamento = QStringLiteral("P"),
                                        .banco = std::nullopt, .tipoChave = QStringLiteral("01"),
                                        .chavePix = QStringLiteral("+5511987654321")});
    abre(fornecedor, [&](Janela& j) {
        EXPECT_EQ(j.DBT_NomeFornecedor->text(), QStringLiteral("%1   ACME INSUMOS").arg(fornecedor));
        EXPECT_TRUE(j.DBRG_TipoChavePix->isEnabled());
        EXPECT_EQ(j.DBRG_TipoChavePix->value(), QStringLiteral("01"));
        EXPECT_TRUE(j.DBM_ChavePix->isEnabled());
        // "+55" and 11 digits make the 14 characters.
        EXPECT_EQ(j.DBM_ChavePix->maximumLength(), 14);
        EXPECT_FALSE(j.DBE_Agencia->isEnabled());
        // The bank stays open under PIX, where it may be given but is not required.
        EXPECT_TRUE(j.DBE_Banco->isEnabled());
        EXPECT_FALSE(j.B_Novo->isVisible());
        EXPECT_EQ(j.Qr_FornecedorDadosBancario->state(), DataSetState::Edit);

        // From PIX to deposit: the key type is cleared and the key closed at once.
        escolhe(*j.DBRG_FormaLancamento, Deposito);
        EXPECT_FALSE(j.DBRG_TipoChavePix->isEnabled());
        EXPECT_EQ(j.DBRG_TipoChavePix->itemIndex(), -1);
        EXPECT_FALSE(j.DBM_ChavePix->isEnabled());
        for (DataEdit* e : {j.DBE_Agencia, j.DBE_DigitoAgencia, j.DBE_ContaCorrente, j.DBE_DigitoConta}) {
            EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
            // An open edit must not have the colour of a button; a closed one, checked further
            // down, has exactly that colour.
            EXPECT_NE(e->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        }
        escolhe(*j.DBRG_FormaLancamento, Boleto);
        EXPECT_FALSE(j.DBE_ContaCorrente->isEnabled());
        EXPECT_EQ(j.DBE_ContaCorrente->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        // The bank lookup stays available for a boleto, which cannot be saved without a bank.
        EXPECT_TRUE(j.SB_Banco->isEnabled());
    });
}

// One key type: its place in the group, the length the key edit must allow, the keys typed, and
// the text that must be left in the edit.
struct KeyTypeCase {
    const char* name;
    int tipo;
    int tamanho;
    const char* digitado;
    const char* chave;
};

void PrintTo(const KeyTypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DadosBancariosKey : public DadosBancariosFixture, public ::testing::WithParamInterface<KeyTypeCase> {};

TEST_P(DadosBancariosKey, LengthAndTypingFollowTheKeyType)
{
    const KeyTypeCase& c = GetParam();
    abre(fx.supplier(), [&](Janela& j) {
        escolhe(*j.DBRG_FormaLancamento, Pix);
        // Choosing PIX alone does not open the key; its type has to be chosen first, since length
        // and accepted characters depend on it.
        EXPECT_FALSE(j.DBM_ChavePix->isEnabled());
        escolhe(*j.DBRG_TipoChavePix, c.tipo);
        EXPECT_TRUE(j.DBM_ChavePix->isEnabled());
        EXPECT_EQ(j.DBM_ChavePix->maximumLength(), c.tamanho);
        j.DBM_ChavePix->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(j.DBM_ChavePix, QString::fromLatin1(c.digitado));
        // Checked while the key still has the focus, so the filtering happens during typing and
        // not on leaving or saving.
        EXPECT_EQ(j.DBM_ChavePix->text(), QString::fromLatin1(c.chave));
    });
}

// The cases keep pointers into these strings, so they have to live as long as the tests run;
// temporaries would leave the pointers dangling.
const std::string k80(80, 'a');
const std::string k77(77, 'a');
const std::string k40(40, 'a');

// For the telephone the typed digits are 11987654321000; "+55" takes 3 of the 14 places, so the
// first 11 digits fit and the last three zeros are dropped. For the CPF, letters, dots and the
// dash are left out of "12ab345.678-901" and 12345678901 remains. The other two cut 80 letters to
// 77 and to 40.
INSTANTIATE_TEST_SUITE_P(
    Types, DadosBancariosKey,
    ::testing::Values(KeyTypeCase{"telephone_digits_after_the_country_code", Telefone, 14, "(11) 98765-4321000",
                                  "+5511987654321"},
                      KeyTypeCase{"email_up_to_77", Email, 77, k80.c_str(), k77.c_str()},
                      KeyTypeCase{"cpf_cnpj_no_letters", CpfCnpj, 14, "12ab345.678-901", "12345678901"},
                      KeyTypeCase{"random_up_to_40", Aleatoria, 40, k80.c_str(), k40.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DadosBancariosFixture, ACpfOfTwelveDigitsIsRefusedWhenLeavingTheKey)
{
    boxes.expect(MsgResult::Ok, QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!"));
    abre(fx.supplier(), [](Janela& j) {
        // Twelve digits fit the allowed length of 14, so typing does not stop them; the count is
        // checked on leaving.
        pix(CpfCnpj, "123456789012")(j);
        j.DBE_Banco->setFocus(Qt::TabFocusReason);
        // The focus is sent back to the key, so the user cannot go on to the bank with a wrong
        // one.
        EXPECT_TRUE(j.DBM_ChavePix->hasFocus());
    });
}

TEST_F(DadosBancariosFixture, AnUnknownBankIsRefusedAndItsNameCleared)
{
    boxes.expect(MsgResult::Ok, QStringLiteral("Banco não localizado"));
    abre(fx.supplier(), [](Janela& j) {
        // The default supplier has bank 1, so there is a name on show for the refusal to clear.
        EXPECT_EQ(j.DBText2->text(), QStringLiteral("BANCO 1"));
        digita(*j.DBE_Banco, QStringLiteral("999"));
        // Leaving the edit is what starts the check of the code; the focus then comes back to it.
        j.DBRG_FormaLancamento->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(j.DBE_Banco->hasFocus());
        // The old name must not stay beside a code it does not belong to.
        EXPECT_TRUE(j.DBText2->text().isEmpty());
    });
}

TEST_F(DadosBancariosFixture, AKnownBankTypedShowsItsName)
{
    const int fornecedor = fx.supplier();
    abre(fornecedor, [](Janela& j) {
        digita(*j.DBE_Banco, QStringLiteral("237"));
        // The name is fetched on leaving the edit, before anything is saved.
        j.DBRG_FormaLancamento->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(j.DBText2->text(), QStringLiteral("BANCO BRADESCO S.A."));
        j.B_Grava->click();
    });
    EXPECT_EQ(registro(fornecedor).at(1), QStringLiteral("237"));
}

// F3 in the bank code and the button beside it open the same lookup.
class DadosBancariosLookup : public DadosBancariosFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DadosBancariosLookup, TheChosenBankFillsCodeAndName)
{
    const bool porF3 = GetParam();
    const int fornecedor = fx.supplier();
    // This second modal opens inside the first: the script of abre() is still running when the
    // lookup appears, so its handler is set up beforehand.
    modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [](QDialog&) {
        // The search runs on the code column; a single match returns at once.
        F_PesquisaGlobalXE->Word_Search->setText(QStringLiteral("341"));
        QTest::keyClick(F_PesquisaGlobalXE->Word_Search, Qt::Key_Return);
        // Reached with the window still open only if the search did not end in a single match.
        // Cancelling lets the test go on and fail on the bank code instead of hanging.
        if (F_PesquisaGlobalXE->isVisible())
            F_PesquisaGlobalXE->B_Cancela->click();
    });
    abre(fornecedor, [&](Janela& j) {
        if (porF3) {
            j.DBE_Banco->setFocus(Qt::TabFocusReason);
            QTest::keyClick(j.DBE_Banco, Qt::Key_F3);
        } else {
            j.SB_Banco->click();
        }
        EXPECT_EQ(j.DBE_Banco->text(), QStringLiteral("341"));
        EXPECT_EQ(j.DBText2->text(), QStringLiteral("ITAÚ UNIBANCO S.A."));
        // Saves as well, to show that the chosen code reaches the record and not just the edit.
        j.B_Grava->click();
    });
    // Exactly one lookup: neither the key nor the button may open it a second time when the focus
    // moves or the save runs.
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_PesquisaGlobalXE")), 1);
    EXPECT_EQ(registro(fornecedor).at(1), QStringLiteral("341"));
}

// The flag is porF3: false clicks the button, true presses F3. Without the name function the tests
// would be called 0 and 1.
INSTANTIATE_TEST_SUITE_P(Ways, DadosBancariosLookup, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "f3" : "button"); });

}  // namespace
}  // namespace erp::test
