// Texts read from a result: repeated texts of a column come back as one shared string, every
// text exactly as stored.

#include "platform/erpdb/text_share.h"

#include <gtest/gtest.h>

namespace erp::erpdb {
namespace {

class TextShareTest : public ::testing::Test {
protected:
    TextShare share{2};

    QString read(std::size_t column, const QByteArray& utf8) { return share.text(column, utf8.constData(), int(utf8.size())); }
};

TEST_F(TextShareTest, RepeatedTextIsOneSharedString)
{
    const QString first = read(0, "Aguardando Recebimento");
    const QString again = read(0, "Aguardando Recebimento");
    EXPECT_EQ(again, QStringLiteral("Aguardando Recebimento"));
    EXPECT_TRUE(again.isSharedWith(first));
}

TEST_F(TextShareTest, TextsComeBackExactly)
{
    for (const char* text : {"Liberado Aprovação", "AÇOS DO SUL LTDA", "x", "Liberado Aprovação"})
        EXPECT_EQ(read(1, text), QString::fromUtf8(text));
}

TEST_F(TextShareTest, ColumnsKeepTheirOwnTexts)
{
    const QString inFirst = read(0, "R$");
    EXPECT_FALSE(read(1, "R$").isSharedWith(inFirst));
}

TEST_F(TextShareTest, ColumnWithoutRepeatsStopsKeepingTexts)
{
    const QString first = read(0, "observação 0");
    for (int k = 1; k < 200; ++k) read(0, QStringLiteral("observação %1").arg(k).toUtf8());
    const QString again = read(0, "observação 0");
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again.isSharedWith(first));
}

TEST_F(TextShareTest, LongTextIsNotKept)
{
    const QByteArray longText(1000, 'a');
    const QString first = read(0, longText);
    EXPECT_FALSE(read(0, longText).isSharedWith(first));
    EXPECT_EQ(first.size(), 1000);
}

}  // namespace
}  // namespace erp::erpdb
