/*
 * Decides whether a supplier's payment data is incomplete: the trimmed, upper-cased payment method
 * picks the fields that must be filled in, and for PIX the key is also held against its type.
 */
#include "platform/erpdb/schema/routines/payment_data.h"

namespace erp::erpdb::schema {

namespace {

QString text(const Variant& v)
{
    return v.isNullOrEmpty() ? QString() : v.toString().trimmed();
}

bool missing(const Variant& v)
{
    if (v.isNullOrEmpty())
        return true;
    // Tested before the text, because a numeric 0 would otherwise pass as the non-empty text "0".
    if (v.isNumeric())
        return v.toDouble() == 0.0;
    return text(v).isEmpty();
}

bool pixKeyFits(const QString& type, const QString& key)
{
    if (key.isEmpty())
        return false;
    if (type == u"01")
        return key.size() >= 14;
    if (type == u"02")
        return key.contains(u'@');
    if (type == u"03")
        return key.size() == 11 || key.size() == 14;
    // A type outside the four fits no key, so the PIX data stays pending.
    return type == u"04";
}

}  // namespace

bool paymentDataPending(const SupplierPaymentData& d)
{
    const QString method = text(d.formaLancamento).toUpper();
    if (method == u"B")
        return missing(d.codigoBanco);
    if (method == u"D")
        return missing(d.codigoBanco) || missing(d.codigoAgencia) || missing(d.digitoAgencia)
            || missing(d.contaCorrente) || missing(d.digitoConta);
    if (method == u"P")
        return !pixKeyFits(text(d.tipoChave), text(d.chavePix));
    return true;
}

}  // namespace erp::erpdb::schema
