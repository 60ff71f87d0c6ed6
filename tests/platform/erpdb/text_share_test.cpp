// Texts read from a result: repeated texts of a column come back as one shared string, every
// text exactly as stored.

#include "platform/erpdb/text_share.h"

#include <gtest/gtest.h>

namespace erp::erpdb {
namespace {

// Reads texts column by column through a TextShare made for two columns and checks when two
// results use the same string memory. A column's first text is not remembered; later ones are, so
// a repeat can return the string already made. Sharing must never change a text or cross columns.
class TextShareTest : public ::testing::Test {
protected:
    TextShare share{2};

    // The length is in bytes, not characters: "Aprovação" has 9 characters but 11 bytes.
    QString read(std::size_t column, const QByteArray& utf8) { return share.text(column, utf8.constData(), int(utf8.size())); }
};

TEST_F(TextShareTest, RepeatedTextIsOneSharedString)
{
    read(0, "Pendente");  // the first row's texts are only read
    const QString kept = read(0, "Aguardando Recebimento");
    const QString again = read(0, "Aguardando Recebimento");
    EXPECT_EQ(again, QStringLiteral("Aguardando Recebimento"));
    EXPECT_TRUE(again.isSharedWith(kept));
}

TEST_F(TextShareTest, FirstTextIsNotKept)
{
    const QString first = read(0, "R$");
    EXPECT_FALSE(read(0, "R$").isSharedWith(first));
}

TEST_F(TextShareTest, TextsComeBackExactly)
{
    for (const char* text : {"Liberado Aprovação", "AÇOS DO SUL LTDA", "x", "Liberado Aprovação"})
        EXPECT_EQ(read(1, text), QString::fromUtf8(text));
}

TEST_F(TextShareTest, ColumnsKeepTheirOwnTexts)
{
    // Uses up the unremembered first text of both columns, so what follows tests the separation
    // and not that rule.
    read(0, "US$");
    read(1, "US$");
    const QString inFirst = read(0, "R$");
    EXPECT_FALSE(read(1, "R$").isSharedWith(inFirst));
    EXPECT_TRUE(read(0, "R$").isSharedWith(inFirst));
}

TEST_F(TextShareTest, ColumnWithoutRepeatsStopsKeepingTexts)
{
    read(0, "primeira");
    const QString first = read(0, "observação 0");
    // After 199 more distinct texts without a repeat the column gives up remembering, so the text
    // read next is equal but a new string.
    for (int k = 1; k < 200; ++k) read(0, QStringLiteral("observação %1").arg(k).toUtf8());
    const QString again = read(0, "observação 0");
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again.isSharedWith(first));
}

TEST_F(TextShareTest, LongTextIsNotKept)
{
    const QByteArray longText(1000, 'a');
    read(0, longText);
    // The second and third reads are compared, because the first would not be remembered at any
    // length.
    const QString second = read(0, longText);
    EXPECT_FALSE(read(0, longText).isSharedWith(second));
    EXPECT_EQ(second.size(), 1000);
}

}  // namespace
}  // namespace erp::erpdb
