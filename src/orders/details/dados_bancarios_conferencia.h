#pragma once
// The rules of a supplier's payment preference and bank data, apart from any window: what each
// payment method requires, the format of each PIX key type, the key's length and typing filter,
// and how the typed codes are read for the update. The bank data window
// (TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios) applies them to its controls.
//
// What these checks accept is what TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO calls
// complete, so that a supplier saved here no longer stops the closing of an order.

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

namespace erp::orders {

// FORMA_LANCAMENTO values.
inline const QString kFormaDeposito = QStringLiteral("D");
inline const QString kFormaBoleto = QStringLiteral("B");
inline const QString kFormaPix = QStringLiteral("P");

// TIPO_CHAVE values.
inline const QString kChaveTelefone = QStringLiteral("01");
inline const QString kChaveEmail = QStringLiteral("02");
inline const QString kChaveCpfCnpj = QStringLiteral("03");
inline const QString kChaveAleatoria = QStringLiteral("04");

// The data as the window's controls hold it: texts as typed (not yet trimmed), the method and the
// key type as their stored values, empty when none is selected.
struct DadosBancarios {
    QString formaLancamento;
    QString banco;
    QString agencia;
    QString digitoAgencia;
    QString conta;
    QString digitoConta;
    QString tipoChave;
    QString chavePix;
};

// The digits the agency and account columns hold (NUMBER(10) and NUMBER(12)).
inline constexpr int kDigitosAgencia = 10;
inline constexpr int kDigitosConta = 12;

// The control a refusal sends the user back to.
enum class CampoBancario { FormaLancamento, Banco, Agencia, DigitoAgencia, Conta, DigitoConta, TipoChave, ChavePix };

struct RecusaBancaria {
    CampoBancario campo;
    QString mensagem;
};

// The checks of a save, in their order, for the selected method; none when the data is accepted.
// A bank, agency or account that the method requires must be a whole number above 0: anything
// else would be stored as NULL and leave the supplier incomplete.
std::optional<RecusaBancaria> confereDadosBancarios(const DadosBancarios& dados);

// What an accepted save keeps: boleto drops agency, account and PIX key; deposit drops the PIX
// key; PIX drops agency and account (the bank stays as typed).
DadosBancarios dadosDaForma(DadosBancarios dados);

// The check on leaving the key: only the e-mail (an at sign) and the CPF/CNPJ (11 or 14
// characters) are checked there, and only a key that is not blank.
std::optional<QString> recusaChaveAoSair(const QString& tipoChave, const QString& chavePix);

// The key's maximum length for a key type; none for no type (the length stays as it was).
std::optional<int> tamanhoChavePix(const QString& tipoChave);

// One typed character (backspace included) in the key.
struct TeclaChavePix {
    bool aceita = true;    // false: the character is discarded
    bool prefixa = false;  // true: the key becomes "+55" and its one digit before the character goes in
};
TeclaChavePix filtraTeclaChavePix(const QString& tipoChave, const QString& chaveAtual, QChar tecla);

// The trimmed text as a whole number of digits only; 0 when it is anything else (blank, a
// letter, a sign, a fraction, too long), which the update stores as NULL.
std::int64_t codigoNumerico(const QString& texto);

}  // namespace erp::orders
