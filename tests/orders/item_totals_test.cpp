// The value of one item from what the buyer enters, without a window.
#include "orders/model/item_totals.h"

#include <gtest/gtest.h>

namespace orders {
namespace {

struct ItemCase {
    const char* name;
    // In field order: quantity, unit price, IPI type, the IPI value read by that type, addition
    // and discount.
    EntradaItem entrada;
    // The total leaves IPI out: 3 x 10 with 10% IPI gives valorIpi 3 and valorTotal 30. Addition
    // and discount do enter it, and a discount above the gross makes it negative: 10 less 12 is
    // -2.
    ValoresItem esperado;
};

class CalculaItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(CalculaItemTest, ToTheCent)
{
    const ValoresItem v = calculaItem(GetParam().entrada);
    const ValoresItem& e = GetParam().esperado;
    EXPECT_DOUBLE_EQ(v.bruto, e.bruto);
    EXPECT_DOUBLE_EQ(v.percentualIpi, e.percentualIpi);
    EXPECT_DOUBLE_EQ(v.valorIpi, e.valorIpi);
    EXPECT_DOUBLE_EQ(v.valorTotal, e.valorTotal);
}

// With "P" the amount is derived from the percentage: 5% of 100.1 is 5.005, so 5.01. With "V" the
// percentage is derived: 1 on 30 is 3.33, and 0 when the gross is zero.
const QString P = QStringLiteral("P");
const QString V = QStringLiteral("V");

// Hand-computed.
const ItemCase kItens[] = {
    {"IpiTenPercent", {3, 10, P, 10, 0, 0}, {30, 10, 3, 30}},
    {"IpiAsAmount", {3, 10, V, 4.5, 0, 0}, {30, 15, 4.5, 30}},
    {"AdditionAndDiscount", {3, 10, P, 10, 1, 0.5}, {30, 10, 3, 30.5}},
    {"GrossHalfACent", {3, 27.775, P, 0, 0, 0}, {83.33, 0, 0, 83.33}},
    {"IpiHalfACent", {1, 100.1, P, 5, 0, 0}, {100.1, 5, 5.01, 100.1}},
    {"AmountOnZeroGrossHasNoPercentage", {2, 0, V, 1, 0, 0}, {0, 0, 1, 0}},
    {"DiscountAboveTheGross", {1, 10, P, 0, 0, 12}, {10, 0, 0, -2}},
    {"PercentageOfAnAmountRounded", {1, 30, V, 1, 0, 0}, {30, 3.33, 1, 30}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CalculaItemTest, ::testing::ValuesIn(kItens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orders
