#pragma once
// Brazilian tax numbers as displayed: a CNPJ (companies, 14 digits) as 99.999.999/9999-99 and
// a CPF (people, 11 digits) as 999.999.999-99. A number given as a value may have lost its
// leading zeros: up to 11 digits it is read as a CPF, up to 14 as a CNPJ. A text whose digits
// are neither 11 nor 14 comes back unchanged.

#include "platform/core/variant.h"

namespace erp::erpdb::schema {

Variant formatTaxNumber(const Variant& number);

}  // namespace erp::erpdb::schema
