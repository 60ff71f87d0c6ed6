/*
 * Decides whether a supplier's payment data may be saved and what is kept of it, working only on
 * the values passed in, with no window or database. confereDadosBancarios judges the whole set for
 * the chosen method and returns the first refusal, with the control to go back to; dadosDaForma
 * then empties what that method doesn't use. While the user types, filtraTeclaChavePix and
 * tamanhoChavePix limit the PIX key, and recusaChaveAoSair does a lighter check on leaving it. The
 * functions share no changing state, so the save check repeats the format tests and doesn't rely
 * on the earlier ones.
 */
#include "dados_bancarios_conferencia.h"

namespace erp::orders {

namespace {

const QString kMsgForma = QStringLiteral("Atenção! É obrigatório informar a Forma de Pagamento! Por favor, verifique!!");
const QString kMsgBanco = QStringLiteral("Atenção! É obrigatório informar o Banco! Por favor, verifique!!");
const QString kMsgAgencia = QStringLiteral("Atenção! É obrigatório informar a Agência! Por favor, verifique!!");
const QString kMsgDigitoAgencia =
    QStringLiteral("Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!");
const QString kMsgConta = QStringLiteral("Atenção! É obrigatório informar a Conta! Por favor, verifique!!");
const QString kMsgDigitoConta = QStringLiteral("Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!");
// The limit is taken from the constant the check uses, so text and check change together: now it
// reads "no máximo 10 dígitos".
const QString kMsgAgenciaLonga =
    QStringLiteral("Atenção! A Agência tem no máximo %1 dígitos! Por favor, verifique!!").arg(kDigitosAgencia);
const QString kMsgContaLonga =
    QStringLiteral("Atenção! A Conta tem no máximo %1 dígitos! Por favor, verifique!!").arg(kDigitosConta);
const QString kMsgTipoChave = QStringLiteral("Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!");
const QString kMsgChave = QStringLiteral("Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!");
const QString kMsgEmail = QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!");
const QString kMsgCpfCnpj = QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!");
const QString kMsgTelefone = QStringLiteral("Padrão tipo chave Telefone está incorreto! Por favor, verifique!");

bool vazio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// QChar::isDigit would also accept digits of other scripts, and codigoNumerico's subtraction of
// '0' would turn those into wrong values.
bool digitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

RecusaBancaria recusa(CampoBancario campo, const QString& mensagem)
{
    return {campo, mensagem};
}

// Looks at the length alone, not at the check digits: 11 and 14 characters pass, 12 doesn't.
bool cpfCnpjValido(const QString& chave)
{
    const qsizetype tamanho = chave.trimmed().size();
    return tamanho == 11 || tamanho == 14;
}

}  // namespace

// A typed zero and an unreadable text both give 0, so callers treat 0 as not informed. " 0341 "
// gives 341 and "12-3" gives 0.
std::int64_t codigoNumerico(const QString& texto)
{
    const QString t = texto.trimmed();
    // Eighteen digits always fit a 64-bit integer; the longest column (the account) has twelve.
    if (t.isEmpty() || t.size() > 18)
        return 0;
    std::int64_t valor = 0;
    for (const QChar c : t) {
        if (!digitoAscii(c))
            return 0;
        // Builds the value from the left: "237" goes 2, 23, 237.
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

// The method is compared trimmed and in upper case, so " p" counts as PIX. Each method's branch
// ends with its own return and ignores the fields of the others.
std::optional<RecusaBancaria> confereDadosBancarios(const DadosBancarios& d)
{
    const QString forma = d.formaLancamento.trimmed().toUpper();
    if (forma == kFormaBoleto) {
        if (codigoNumerico(d.banco) <= 0)
            return recusa(CampoBancario::Banco, kMsgBanco);
        return std::nullopt;
    }
    if (forma == kFormaDeposito) {
        if (codigoNumerico(d.banco) <= 0)
            return recusa(CampoBancario::Banco, kMsgBanco);
        // More digits than the column holds would end in the database's raw refusal.
        if (d.agencia.trimmed().size() > kDigitosAgencia)
            return recusa(CampoBancario::Agencia, kMsgAgenciaLonga);
        // Blank, letters and "000" all give 0 here and are refused alike as not informed.
        if (codigoNumerico(d.agencia) <= 0)
            return recusa(CampoBancario::Agencia, kMsgAgencia);
        // Only has to be filled: a letter is accepted as a check digit.
        if (vazio(d.digitoAgencia))
            return recusa(CampoBancario::DigitoAgencia, kMsgDigitoAgencia);
        // Must be tested apart from the value: an account of 13 digits is still a positive number
        // for codigoNumerico, and only this line stops it.
        if (d.conta.trimmed().size() > kDigitosConta)
            return recusa(CampoBancario::Conta, kMsgContaLonga);
        if (codigoNumerico(d.conta) <= 0)
            return recusa(CampoBancario::Conta, kMsgConta);
        if (vazio(d.digitoConta))
            return recusa(CampoBancario::DigitoConta, kMsgDigitoConta);
        return std::nullopt;
    }
    if (forma == kFormaPix) {
        // The key type comes as its stored value, so it is compared without trimming. A random key
        // has no format test below and only has to be filled.
        if (d.tipoChave.isEmpty())
            return recusa(CampoBancario::TipoChave, kMsgTipoChave);
        const QString chave = d.chavePix.trimmed();
        if (chave.isEmpty())
            return recusa(CampoBancario::ChavePix, kMsgChave);
        if (d.tipoChave == kChaveEmail && !chave.contains(u'@'))
            return recusa(CampoBancario::ChavePix, kMsgEmail);
        if (d.tipoChave == kChaveCpfCnpj && !cpfCnpjValido(chave))
            return recusa(CampoBancario::ChavePix, kMsgCpfCnpj);
        // "+55" takes three characters, and with 11 digits the key reaches the 14 asked here.
        if (d.tipoChave == kChaveTelefone && chave.size() < 14)
            return recusa(CampoBancario::ChavePix, kMsgTelefone);
        return std::nullopt;
    }
    // Reached with no method selected or with an unknown one.
    return recusa(CampoBancario::FormaLancamento, kMsgForma);
}

// Works on its own copy, so the caller's data stays as typed. The texts that are kept are not
// trimmed here.
DadosBancarios dadosDaForma(DadosBancarios d)
{
    const QString forma = d.formaLancamento.trimmed().toUpper();
    if (forma == kFormaBoleto || forma == kFormaPix) {
        d.agencia.clear();
        d.digitoAgencia.clear();
        d.conta.clear();
        d.digitoConta.clear();
    }
    // A separate test, not an else: boleto goes through both blocks, PIX only the first and
    // deposit only the second.
    if (forma != kFormaPix) {
        d.tipoChave.clear();
        d.chavePix.clear();
    }
    return d;
}

// A blank key passes, so the user can leave the control empty. The missing key and the short
// telephone are refused only at the save.
std::optional<QString> recusaChaveAoSair(const QString& tipoChave, const QString& chavePix)
{
    const QString chave = chavePix.trimmed();
    if (chave.isEmpty())
        return std::nullopt;
    if (tipoChave == kChaveEmail && !chave.contains(u'@'))
        return kMsgEmail;
    if (tipoChave == kChaveCpfCnpj && !cpfCnpjValido(chave))
        return kMsgCpfCnpj;
    return std::nullopt;
}

std::optional<int> tamanhoChavePix(const QString& tipoChave)
{
    // Fourteen fits both: "+55" with 11 digits, and the longer of the two lengths accepted for
    // CPF/CNPJ.
    if (tipoChave == kChaveTelefone || tipoChave == kChaveCpfCnpj)
        return 14;
    if (tipoChave == kChaveEmail)
        return 77;
    if (tipoChave == kChaveAleatoria)
        return 40;
    return std::nullopt;
}

TeclaChavePix filtraTeclaChavePix(const QString& tipoChave, const QString& chaveAtual, QChar tecla)
{
    // Starts as accepted without a prefix, which is the answer for the e-mail, the random key and
    // no type. For a telephone holding "1", a typed "2" is accepted with prefixa set, so the key
    // becomes "+551" before the "2" goes in.
    TeclaChavePix r;
    if (tipoChave == kChaveTelefone || tipoChave == kChaveCpfCnpj)
        r.aceita = digitoAscii(tecla) || tecla == QChar(8);
    // A telephone key reads "+55" and the number: the prefix goes in front of the first digit.
    r.prefixa = r.aceita && tipoChave == kChaveTelefone && chaveAtual.size() == 1 && digitoAscii(chaveAtual.front());
    return r;
}

}  // namespace erp::orders
