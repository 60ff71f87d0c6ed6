#pragma once
// Completeness of a supplier's payment preference and bank data, by payment method:
//   "B" boleto: a bank;
//   "D" deposit: bank, agency and its digit, account and its digit;
//   "P" PIX: a key type ("01" phone, "02" e-mail, "03" CPF/CNPJ, "04" random) and a key that
//       fits it (phone at least 14 characters, e-mail with an at sign, CPF/CNPJ 11 or 14);
//   no method, or any other: incomplete.
// Texts are compared trimmed; an empty text counts as missing, and so does a code of 0.
// The supplier bank data window of the purchase order module accepts exactly what this rule calls
// complete, so that a supplier it saved no longer stops the closing of an order.

#include "platform/core/variant.h"

namespace erp::erpdb::schema {

struct SupplierPaymentData {
    Variant formaLancamento{};
    Variant codigoBanco{};
    Variant codigoAgencia{};
    Variant digitoAgencia{};
    Variant contaCorrente{};
    Variant digitoConta{};
    Variant tipoChave{};
    Variant chavePix{};
};

bool paymentDataPending(const SupplierPaymentData& data);

}  // namespace erp::erpdb::schema
