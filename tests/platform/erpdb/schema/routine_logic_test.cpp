// The rules inside the ERP's routines, without a database.

#include "platform/erpdb/schema/routines/business_day.h"
#include "platform/erpdb/schema/routines/distribution.h"
#include "platform/erpdb/schema/routines/payment_data.h"
#include "platform/erpdb/schema/routines/tax_number.h"

#include <gtest/gtest.h>

namespace erp::erpdb::schema {
namespace {

// Checks four plain functions with values in memory: splitting a total by percentages, deciding
// whether a supplier's payment data is incomplete, formatting tax numbers, and moving a date to a
// business day. The first three follow one pattern: a case struct holds input and expected result,
// a parameterized suite calls the function once per case, and the case's name becomes the test's
// name. The business day tests pass the holiday calendar in as a callback. No state is shared
// between cases, so they can run in any order.
struct SplitCase {
    const char* name;
    double total;
    std::vector<double> percentages;
    std::vector<double> shares;
};

class DistributeTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DistributeTest, LastShareTakesTheRemainder)
{
    // Each share but the last is its percentage of the total rounded to cents, and the last is
    // what is left over, whatever its own percentage says. With 30, 30 and 30 of 100.0 the result
    // is 30, 30 and 40, so the shares add up to the total even when the percentages don't add up
    // to 100.
    const std::vector<double> shares = distributeByPercentages(GetParam().total, GetParam().percentages);
    // Has to stop the test on a mismatch, because the loop below indexes the expected shares by
    // the length of the result.
    ASSERT_EQ(shares.size(), GetParam().shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_DOUBLE_EQ(shares[i], GetParam().shares[i]) << "share " << i;
}

// In the half cent case 50% of 0.05 is 0.025, which rounds up to 0.03 and leaves 0.02 for the last
// row. The names feed the test names, so they must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Splits, DistributeTest,
    ::testing::Values(SplitCase{"thirds", 100.0, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
                      SplitCase{"percentages_short_of_100", 100.0, {30, 30, 30}, {30.0, 30.0, 40.0}},
                      SplitCase{"single_row_takes_all", 100.0, {50}, {100.0}},
                      SplitCase{"half_cent_rounds_away_from_zero", 0.05, {50, 50}, {0.03, 0.02}},
                      SplitCase{"zero_total", 0.0, {60, 40}, {0.0, 0.0}},
                      SplitCase{"no_rows", 10.0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PaymentCase {
    const char* name;
    SupplierPaymentData data;
    bool pending;
};

class PaymentDataTest : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentDataTest, PendingWhenTheMethodLacksData)
{
    EXPECT_EQ(paymentDataPending(GetParam().data), GetParam().pending);
}

// A null for the deposit cases, which fill the struct by position. Reordering the fields of
// SupplierPaymentData would change what those cases mean.
const Variant kNull;

// Form B needs a bank, and zero counts as none. Form D also needs the agency and the account
// digit: "0" is a valid digit, a blank is not. Form P checks the key by its type: 02 needs an @,
// 03 accepts 11 digits but not 12, 01 accepts a plus sign with 13 digits but not with 12.
INSTANTIATE_TEST_SUITE_P(
    Methods, PaymentDataTest,
    ::testing::Values(
        PaymentCase{"no_method", {}, true},
        PaymentCase{"unknown_method", {.formaLancamento = "X", .codigoBanco = std::int64_t(1)}, true},
        PaymentCase{"boleto_with_bank", {.formaLancamento = "B", .codigoBanco = std::int64_t(237)}, false},
        PaymentCase{"boleto_without_bank", {.formaLancamento = "B"}, true},
        PaymentCase{"boleto_with_bank_zero", {.formaLancamento = "B", .codigoBanco = std::int64_t(0)}, true},
        PaymentCase{"deposit_complete",
                    {"D", std::int64_t(1), std::int64_t(1234), "5", std::int64_t(98765), "0", kNull, kNull}, false},
        PaymentCase{"deposit_without_account_digit",
                    {"D", std::int64_t(1), std::int64_t(1234), "5", std::int64_t(98765), " ", kNull, kNull}, true},
        PaymentCase{"deposit_without_agency", {"D", std::int64_t(1), kNull, "5", std::int64_t(98765), "0", kNull, kNull},
                    true},
        PaymentCase{"pix_email", {.formaLancamento = "P", .tipoChave = "02", .chavePix = "a@b.com"}, false},
        PaymentCase{"pix_email_without_at", {.formaLancamento = "P", .tipoChave = "02", .chavePix = "ab.com"}, true},
        PaymentCase{"pix_cpf", {.formaLancamento = "P", .tipoChave = "03", .chavePix = "12345678901"}, false},
        PaymentCase{"pix_cnpj_of_12", {.formaLancamento = "P", .tipoChave = "03", .chavePix = "123456789012"}, true},
        PaymentCase{"pix_phone", {.formaLancamento = "P", .tipoChave = "01", .chavePix = "+5511987654321"}, false},
        PaymentCase{"pix_phone_short", {.formaLancamento = "P", .tipoChave = "01", .chavePix = "+551198765432"}, true},
        PaymentCase{"pix_random", {.formaLancamento = "P", .tipoChave = "04", .chavePix = "c0ffee"}, false},
        PaymentCase{"pix_without_type", {.formaLancamento = "P", .chavePix = "a@b.com"}, true},
        PaymentCase{"pix_without_key", {.formaLancamento = "P", .tipoChave = "04"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct TaxCase {
    const char* name;
    Variant input;
    Variant expected;
};

class TaxNumberTest : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxNumberTest, Formats)
{
    EXPECT_EQ(formatTaxNumber(GetParam().input), GetParam().expected);
}

// A number can't carry a leading zero, so 1222333000181, with 13 digits, is padded to 14 before
// the punctuation goes in and gives 01.222.333/0001-81. Text that is no tax number passes through
// unchanged, and null stays null.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TaxNumberTest,
    ::testing::Values(TaxCase{"cnpj_digits", "11222333000181", "11.222.333/0001-81"},
                      TaxCase{"cnpj_already_formatted", "11.222.333/0001-81", "11.222.333/0001-81"},
                      TaxCase{"cpf_digits", "12345678909", "123.456.789-09"},
                      TaxCase{"cnpj_number_lost_its_zero", std::int64_t(1222333000181), "01.222.333/0001-81"},
                      TaxCase{"other_text_unchanged", "ISENTO", "ISENTO"},
                      TaxCase{"null", Variant(), Variant()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BusinessDayTest, KeepsTheTimeOfDayWhenMoving)
{
    const TDateTime saturday = TDateTime::fromParts(2025, 3, 22, 14, 30);
    // The callback reports no holidays, so the weekend alone moves the Saturday to Monday; 14:30
    // must survive the move.
    const TDateTime moved = nextBusinessDay(saturday, [](const QDate&) { return false; });
    EXPECT_EQ(moved, TDateTime::fromParts(2025, 3, 24, 14, 30));
}

TEST(BusinessDayTest, StopsOnABrokenCalendar)
{
    const TDateTime start = TDateTime::fromParts(2025, 1, 1);
    // With each day reported as a holiday the search would never find a business day, so it has to
    // give up by itself. The test pins no exact date, just that the call returns and the result is
    // later than the start.
    const TDateTime moved = nextBusinessDay(start, [](const QDate&) { return true; });
    EXPECT_GT(moved.days, start.days);
}

}  // namespace
}  // namespace erp::erpdb::schema
