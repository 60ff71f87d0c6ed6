// The rules of the supplier's payment data, without a window: the checks of a save, the key's
// check on leaving it, its length and typing filter, and the reading of the typed codes.
#include "orders/details/dados_bancarios_conferencia.h"
#include "platform/erpdb/schema/routines/payment_data.h"

#include <gtest/gtest.h>

namespace erp::orders {
namespace {

// Checks the supplier payment rules as plain functions over strings, mostly through tables of
// named cases. The form code decides which fields count: D is a deposit, B a boleto and P a Pix
// key, whose type is 01 telephone, 02 e-mail, 03 CPF/CNPJ or 04 random. The same data passes
// through several gates: a filter on each key typed, a check on leaving the key, and the full
// check of a save, which must agree with the ERP's own test of completeness. The messages are
// constants because several cases expect the same text.
const QString kBanco = QStringLiteral("Atenção! É obrigatório informar o Banco! Por favor, verifique!!");
const QString kAgencia = QStringLiteral("Atenção! É obrigatório informar a Agência! Por favor, verifique!!");
const QString kDigitoAgencia = QStringLiteral("Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!");
const QString kConta = QStringLiteral("Atenção! É obrigatório informar a Conta! Por favor, verifique!!");
const QString kDigitoConta = QStringLiteral("Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!");
const QString kTipo = QStringLiteral("Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!");
const QString kChave = QStringLiteral("Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!");
// The e-mail and CPF/CNPJ messages are expected both from the save and from leaving the key; the
// telephone one comes from the save alone.
const QString kEmail = QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!");
const QString kCpfCnpj = QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!");
const QString kTelefone = QStringLiteral("Padrão tipo chave Telefone está incorreto! Por favor, verifique!");

// A complete deposit that the cases then damage one field at a time. The initializer is
// positional: form, bank, agency, agency digit, account, account digit, key type, key. The account
// digit 0 counts as filled because digits are texts, whereas a bank of 0 counts as none.
DadosBancarios deposito()
{
    return {QStringLiteral("D"), QStringLiteral("237"), QStringLiteral("1234"), QStringLiteral("5"),
            QStringLiteral("98765"), QStringLiteral("0"), QString(), QString()};
}

// A Pix entry with every bank field empty, so an accepted case also shows that Pix needs no bank.
DadosBancarios pix(const char* tipo, const char* chave)
{
    return {QStringLiteral("P"), QString(), QString(), QString(), QString(), QString(), QString::fromLatin1(tipo),
            QString::fromUtf8(chave)};
}

// Takes the data by value, changes the copy and returns it, so one case cannot affect another.
template <class Change>
DadosBancarios com(DadosBancarios d, Change change)
{
    change(d);
    return d;
}

struct ConfereCaso {
    const char* nome;
    DadosBancarios dados;
    // Names the field at fault as well as the message, so a refusal that blames the wrong field
    // fails.
    std::optional<CampoBancario> campo;  // none: accepted
    // Compared only when campo is set; the accepted cases leave it empty.
    QString mensagem;
    bool alemDaColuna = false;  // complete, but more digits than the column holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it, a failure would print the raw bytes of the case.
void PrintTo(const ConfereCaso& c, std::ostream* os)
{
    *os << c.nome;
}

// Both parameterized tests below use this class, so each case is checked once against the expected
// message and once against the ERP's rule.
class ConfereTest : public ::testing::TestWithParam<ConfereCaso> {};

TEST_P(ConfereTest, RefusesWithTheMessageOfTheFirstMissingField)
{
    const auto recusa = confereDadosBancarios(GetParam().dados);
    if (!GetParam().campo) {
        // The message is streamed only when the expectation fails, which is when recusa holds a
        // value, so the dereference is valid.
        EXPECT_FALSE(recusa) << recusa->mensagem.toStdString();
        return;
    }
    // Has to be an ASSERT: the next lines read through the optional and must not run when it is
    // empty.
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->campo, *GetParam().campo);
    EXPECT_EQ(recusa->mensagem, GetParam().mensagem);
}

// The data as the save's update stores it: codes of 0 and blank texts become NULL.
erpdb::schema::SupplierPaymentData gravado(const DadosBancarios& dados)
{
    // Clears the fields that the chosen form does not use, so leftovers from another form cannot
    // make the data look complete.
    const DadosBancarios d = dadosDaForma(dados);
    // Blank, 0 and unreadable text such as 12A all give 0 from codigoNumerico and so become null,
    // which the ERP counts as missing.
    auto codigo = [](const QString& t) {
        const std::int64_t v = codigoNumerico(t);
        return v == 0 ? Variant() : Variant(v);
    };
    // A text of spaces only becomes null; any other is stored trimmed.
    auto texto = [](const QString& t) { return t.trimmed().isEmpty() ? Variant() : Variant(t.trimmed()); };
    return {texto(d.formaLancamento), codigo(d.banco), codigo(d.agencia), texto(d.digitoAgencia),
            codigo(d.conta),          texto(d.digitoConta), texto(d.tipoChave), texto(d.chavePix)};
}

// The closing of an order asks the ERP whether the supplier is complete: whatever the window
// accepts must satisfy it, and whatever it refuses would not.
TEST_P(ConfereTest, AcceptsExactlyWhatTheErpFindsComplete)
{
    // An empty optional means no refusal, so the negation reads as accepted.
    const bool aceito = !confereDadosBancarios(GetParam().dados);
    // The one permitted disagreement: a 13-digit account or an 11-digit agency is complete for the
    // ERP, yet the window refuses it. Both halves are asserted, so the flag cannot hide a case
    // that is really incomplete.
    if (GetParam().alemDaColuna) {
        // The ERP finds it complete, but its column cannot hold it: refused before the database.
        EXPECT_FALSE(aceito);
        EXPECT_FALSE(erpdb::schema::paymentDataPending(gravado(GetParam().dados)));
        return;
    }
    // An equality and not an implication, so being stricter than the ERP fails just as being laxer
    // does.
    EXPECT_EQ(aceito, !erpdb::schema::paymentDataPending(gravado(GetParam().dados)));
}

using C = CampoBancario;

// The limits are tested from both sides: 10 digits pass for an agency and 11 do not, 12 pass for
// an account and 13 do not. With agency and account both missing, the agency is reported, as it is
// checked first. A telephone key must have 14 characters: +5511987654321 passes and +551198765432,
// with 13, does not. CPF/CNPJ takes 11 or 14 digits but not 12. Case names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, ConfereTest,
    ::testing::Values(
        ConfereCaso{"no_method", com(deposito(), [](auto& d) { d.formaLancamento.clear(); }), C::FormaLancamento,
                    QStringLiteral("Atenção! É obrigatório informar a Forma de Pagamento! Por favor, verifique!!")},
        ConfereCaso{"deposit_complete", deposito(), std::nullopt, {}},
        ConfereCaso{"deposit_without_bank", com(deposito(), [](auto& d) { d.banco = QStringLiteral("  "); }), C::Banco, kBanco},
        ConfereCaso{"deposit_bank_zero_is_none", com(deposito(), [](auto& d) { d.banco = QStringLiteral("0"); }), C::Banco,
                    kBanco},
        ConfereCaso{"deposit_without_agency", com(deposito(), [](auto& d) { d.agencia.clear(); }), C::Agencia, kAgencia},
        ConfereCaso{"deposit_agency_with_a_letter", com(deposito(), [](auto& d) { d.agencia = QStringLiteral("12A"); }),
                    C::Agencia, kAgencia},
        ConfereCaso{"deposit_without_agency_digit", com(deposito(), [](auto& d) { d.digitoAgencia = QStringLiteral(" "); }),
                    C::DigitoAgencia, kDigitoAgencia},
        ConfereCaso{"deposit_without_account", com(deposito(), [](auto& d) { d.conta.clear(); }), C::Conta, kConta},
        ConfereCaso{"deposit_without_account_digit", com(deposito(), [](auto& d) { d.digitoConta.clear(); }),
                    C::DigitoConta, kDigitoConta},
        ConfereCaso{"deposit_first_missing_wins",
                    com(deposito(), [](auto& d) { d.agencia.clear(); d.conta.clear(); }), C::Agencia, kAgencia},
        ConfereCaso{"deposit_account_of_twelve_digits", com(deposito(), [](auto& d) { d.conta = QStringLiteral("123456789012"); }),
                    std::nullopt, {}},
        // More digits than the columns hold used to end in the database's raw refusal.
        ConfereCaso{"deposit_account_of_thirteen_digits",
                    com(deposito(), [](auto& d) { d.conta = QStringLiteral("1234567890123"); }), C::Conta,
                    QStringLiteral("Atenção! A Conta tem no máximo 12 dígitos! Por favor, verifique!!"), true},
        ConfereCaso{"deposit_agency_of_ten_digits", com(deposito(), [](auto& d) { d.agencia = QStringLiteral("1234567890"); }),
                    std::nullopt, {}},
        ConfereCaso{"deposit_agency_of_eleven_digits",
                    com(deposito(), [](auto& d) { d.agencia = QStringLiteral("12345678901"); }), C::Agencia,
                    QStringLiteral("Atenção! A Agência tem no máximo 10 dígitos! Por favor, verifique!!"), true},
        ConfereCaso{"boleto_with_bank", com(deposito(), [](auto& d) { d.formaLancamento = QStringLiteral("B"); d.agencia.clear(); }),
                    std::nullopt, {}},
        ConfereCaso{"boleto_without_bank", DadosBancarios{QStringLiteral("B"), {}, {}, {}, {}, {}, {}, {}}, C::Banco, kBanco},
        ConfereCaso{"pix_without_type", pix("", "a@b.com"), C::TipoChave, kTipo},
        ConfereCaso{"pix_without_key", pix("01", "   "), C::ChavePix, kChave},
        ConfereCaso{"pix_email", pix("02", "compras@fornecedor.com.br"), std::nullopt, {}},
        ConfereCaso{"pix_email_without_at", pix("02", "fornecedor.com.br"), C::ChavePix, kEmail},
        ConfereCaso{"pix_cpf_11", pix("03", "12345678901"), std::nullopt, {}},
        ConfereCaso{"pix_cnpj_14", pix("03", "11222333000181"), std::nullopt, {}},
        ConfereCaso{"pix_cpf_cnpj_12", pix("03", "123456789012"), C::ChavePix, kCpfCnpj},
        ConfereCaso{"pix_telephone_14", pix("01", "+5511987654321"), std::nullopt, {}},
        ConfereCaso{"pix_telephone_13", pix("01", "+551198765432"), C::ChavePix, kTelefone},
        ConfereCaso{"pix_random_any_text", pix("04", "x"), std::nullopt, {}},
        ConfereCaso{"pix_needs_no_bank", pix("04", "c0ffee"), std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Starts with every field filled with a different value and switches only the form, so whatever is
// empty afterwards was cleared by dadosDaForma.
TEST(DadosDaFormaTest, EachMethodKeepsOnlyWhatItUses)
{
    DadosBancarios tudo{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("02"), QStringLiteral("a@b")};
    tudo.formaLancamento = QStringLiteral("B");
    const DadosBancarios boleto = dadosDaForma(tudo);
    // A boleto keeps the bank and nothing else.
    EXPECT_EQ(boleto.banco, QStringLiteral("1"));
    EXPECT_TRUE(boleto.agencia.isEmpty() && boleto.digitoAgencia.isEmpty() && boleto.conta.isEmpty()
                && boleto.digitoConta.isEmpty() && boleto.tipoChave.isEmpty() && boleto.chavePix.isEmpty());
    tudo.formaLancamento = QStringLiteral("D");
    const DadosBancarios deposito = dadosDaForma(tudo);
    // A deposit keeps its account data and loses the key and its type.
    EXPECT_EQ(deposito.conta, QStringLiteral("4"));
    EXPECT_TRUE(deposito.tipoChave.isEmpty() && deposito.chavePix.isEmpty());
    tudo.formaLancamento = QStringLiteral("P");
    const DadosBancarios chave = dadosDaForma(tudo);
    // Pix keeps a bank that was typed, although it does not require one; agency and account are
    // dropped.
    EXPECT_EQ(chave.banco, QStringLiteral("1"));
    EXPECT_EQ(chave.chavePix, QStringLiteral("a@b"));
    EXPECT_TRUE(chave.agencia.isEmpty() && chave.conta.isEmpty());
}

struct SaidaCaso {
    const char* nome;
    const char* tipo;
    const char* chave;
    // No value means the field may be left without a message.
    std::optional<QString> recusa;
};

void PrintTo(const SaidaCaso& c, std::ostream* os)
{
    *os << c.nome;
}

class ChaveAoSairTest : public ::testing::TestWithParam<SaidaCaso> {};

// Comparing whole optionals covers both outcomes at once: a missing refusal and a wrong text both
// fail.
TEST_P(ChaveAoSairTest, ChecksOnlyEmailAndCpfCnpj)
{
    EXPECT_EQ(recusaChaveAoSair(QString::fromLatin1(GetParam().tipo), QString::fromLatin1(GetParam().chave)),
              GetParam().recusa);
}

// Leaving the field is more lenient than saving. A blank key passes here but is refused on save,
// and so is the short telephone +5511. The CPF with a space on each side has 13 characters and
// passes only because it is trimmed to 11 before counting.
INSTANTIATE_TEST_SUITE_P(Keys, ChaveAoSairTest,
                         ::testing::Values(SaidaCaso{"blank_is_not_checked", "03", "   ", std::nullopt},
                                           SaidaCaso{"email_without_at", "02", "ab.com", kEmail},
                                           SaidaCaso{"email", "02", "a@b.com", std::nullopt},
                                           SaidaCaso{"cpf_cnpj_12", "03", "123456789012", kCpfCnpj},
                                           SaidaCaso{"cpf_trimmed", "03", " 12345678901 ", std::nullopt},
                                           SaidaCaso{"short_telephone_waits_for_the_save", "01", "+5511", std::nullopt},
                                           SaidaCaso{"random", "04", "?", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct TamanhoCaso {
    const char* nome;
    const char* tipo;
    // No value means that the key type sets no length, and the field's current limit is left
    // alone.
    std::optional<int> tamanho;
};

void PrintTo(const TamanhoCaso& c, std::ostream* os)
{
    *os << c.nome;
}

class TamanhoChaveTest : public ::testing::TestWithParam<TamanhoCaso> {};

TEST_P(TamanhoChaveTest, ByKeyType)
{
    EXPECT_EQ(tamanhoChavePix(QString::fromLatin1(GetParam().tipo)), GetParam().tamanho);
}

// The 14 of a telephone is the plus sign, the 55 and 11 digits; the 14 of CPF/CNPJ is the longer
// of its two forms.
INSTANTIATE_TEST_SUITE_P(Types, TamanhoChaveTest,
                         ::testing::Values(TamanhoCaso{"telephone", "01", 14}, TamanhoCaso{"email", "02", 77},
                                           TamanhoCaso{"cpf_cnpj", "03", 14}, TamanhoCaso{"random", "04", 40},
                                           TamanhoCaso{"none_leaves_it", "", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Types the characters into a key as the window's filter lets them in.
QString digita(const QString& tipo, const QString& teclas)
{
    QString chave;
    for (const QChar c : teclas) {
        // The filter is given the key as it stands before this character, so its answer depends on
        // what has been accepted so far.
        const TeclaChavePix t = filtraTeclaChavePix(tipo, chave, c);
        if (!t.aceita)
            continue;
        // The prefix goes in front of what was already typed, and the current character is added
        // afterwards. Doing it the other way round would show the filter's rule wrongly for the
        // character that triggers it.
        if (t.prefixa)
            chave = QStringLiteral("+55") + chave;
        // Character 8 is backspace: it removes the last character instead of being added. On an
        // empty key chop() changes nothing.
        if (c == QChar(8))
            chave.chop(1);
        else
            chave += c;
    }
    return chave;
}

struct DigitacaoCaso {
    const char* nome;
    const char* tipo;
    const char* teclas;
    // The key expected after all the characters have been typed, prefix included.
    const char* chave;
};

void PrintTo(const DigitacaoCaso& c, std::ostream* os)
{
    *os << c.nome;
}

class DigitacaoTest : public ::testing::TestWithParam<DigitacaoCaso> {};

TEST_P(DigitacaoTest, FiltersAndPrefixes)
{
    EXPECT_EQ(digita(QString::fromLatin1(GetParam().tipo), QString::fromLatin1(GetParam().teclas)),
              QString::fromLatin1(GetParam().chave));
}

// Punctuation is dropped: 123.456.789-01 gives 12345678901. The telephone (11) 9876-5432 has ten
// digits and gives +551198765432, whose 13 characters the save then refuses. For the backspace
// case, 129 loses its 9 and the 3 follows, giving 123. A single telephone digit is left without
// the prefix, and a CPF never gets it in these cases.
INSTANTIATE_TEST_SUITE_P(
    Keys, DigitacaoTest,
    ::testing::Values(DigitacaoCaso{"telephone_gets_the_country_code", "01", "11987654321", "+5511987654321"},
                      DigitacaoCaso{"telephone_takes_digits_only", "01", "(11) 9876-5432", "+551198765432"},
                      DigitacaoCaso{"one_digit_is_not_prefixed_yet", "01", "1", "1"},
                      DigitacaoCaso{"cpf_takes_digits_only", "03", "123.456.789-01", "12345678901"},
                      DigitacaoCaso{"cpf_backspace_passes", "03", "129\b3", "123"},
                      DigitacaoCaso{"email_takes_anything", "02", "A@b.com", "A@b.com"},
                      DigitacaoCaso{"cpf_is_not_prefixed", "03", "12", "12"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CodigoCaso {
    const char* nome;
    const char* texto;
    // 0 stands for both no code and unreadable text. The type is 64 bits wide because a 12-digit
    // account does not fit in 32.
    std::int64_t valor;
};

void PrintTo(const CodigoCaso& c, std::ostream* os)
{
    *os << c.nome;
}

class CodigoNumericoTest : public ::testing::TestWithParam<CodigoCaso> {};

TEST_P(CodigoNumericoTest, WholeNumbersOnly)
{
    EXPECT_EQ(codigoNumerico(QString::fromLatin1(GetParam().texto)), GetParam().valor);
}

// A text that is not all digits gives 0 and not its leading part: 12A does not read as 12, nor
// 12,5 as 12. Outer spaces and leading zeros are ignored, so 0341 reads as 341. The 19-digit text
// would still fit in 64 bits but also gives 0, so the limit on length is tighter than the type's
// range.
INSTANTIATE_TEST_SUITE_P(Texts, CodigoNumericoTest,
                         ::testing::Values(CodigoCaso{"digits", "1234", 1234}, CodigoCaso{"trimmed", " 0341 ", 341},
                                           CodigoCaso{"blank", "  ", 0}, CodigoCaso{"letter", "12A", 0},
                                           CodigoCaso{"sign", "-5", 0}, CodigoCaso{"fraction", "12,5", 0},
                                           CodigoCaso{"twelve_digit_account", "123456789012", 123456789012},
                                           CodigoCaso{"too_long", "1234567890123456789", 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace erp::orders
