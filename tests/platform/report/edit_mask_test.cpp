// Display masks as the ERP stores them for tax numbers and state registrations.
#include "platform/report/edit_mask.h"

#include <gtest/gtest.h>

namespace erp::report {
namespace {

// The mask string holds the mask itself and then further parts after semicolons. The strings are
// UTF-8 and become QString only inside the test.
struct MaskCase {
    const char* name;
    const char* mask;
    const char* value;
    const char* shown;
};

class EditMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskTest, ShowsTheValueThroughTheMask)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(applyEditMask(QString::fromUtf8(c.mask), QString::fromUtf8(c.value)), QString::fromUtf8(c.shown));
}

// In LongValueKeepsTheRest the four places of 000-0 take 1234 and the unused 56 follows, giving
// 123-456. In EscapedLiteral the C++ literal holds one backslash, which makes the first 9 a plain
// character; 1, 2 and 3 then fill the three places after it, giving 91-23.
INSTANTIATE_TEST_SUITE_P(
    Masks, EditMaskTest,
    ::testing::Values(MaskCase{"Cnpj", "99.999.999/9999-99;0;", "12345678000195", "12.345.678/0001-95"},
                      MaskCase{"CnpjWithZeroPlaceholders", "00.000.000/0000-00;0;_", "12345678000195", "12.345.678/0001-95"},
                      MaskCase{"StateRegistration", "000.000.000.000;0;", "123456789012", "123.456.789.012"},
                      MaskCase{"ShortValueDropsTrailingLiterals", "000.000.000.000;0;", "123456789", "123.456.789"},
                      MaskCase{"LongValueKeepsTheRest", "000-0;0;", "123456", "123-456"},
                      MaskCase{"EmptyMaskKeepsTheValue", "", "12345", "12345"},
                      MaskCase{"EmptyValue", "99.999;0;", "", ""},
                      MaskCase{"EscapedLiteral", "\\99-99;0;", "123", "91-23"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::report
