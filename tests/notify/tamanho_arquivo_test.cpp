/*
 * Covers measuring, formatting and reading the files to attach. tamanhoArquivoBytes reports a
 * missing path as -1, and FormataTamanhoBytes accepts that value, so the two can be chained
 * without a check between them. lerArquivo is stricter: it returns the exact bytes or raises, so a
 * missing file cannot pass for an empty one.
 */
#include "notify/tamanho_arquivo.h"

#include "platform/core/errors.h"
#include "platform/core/format_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
constexpr std::int64_t kGiB = 1024 * kMiB;

struct SizeCase {
    const char* name;
    std::int64_t bytes;
    const char* expected;
};

class FormataTamanhoBytesTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormataTamanhoBytesTest, PicksTheUnitAboveItsSize)
{
    EXPECT_EQ(FormataTamanhoBytes(GetParam().bytes).toStdString(), GetParam().expected)
        << GetParam().bytes << " bytes";
}

const SizeCase kSizes[] = {
    {"Missing", -1, "-1 bytes"},
    {"OneByte", 1, "1 bytes"},
    {"ExactlyOneKiBStaysBytes", kKiB, "1024 bytes"},
    {"JustAboveOneKiB", kKiB + 1, "1 Kb"},
    {"OneAndAHalfKiB", 1536, "1,5 Kb"},
    {"TwoDecimalsAtMost", 1234567, "1,18 Mb"},
    {"ExactlyOneMiBStaysKb", kMiB, "1024 Kb"},
    {"ExactlyOneGiBStaysMb", kGiB, "1024 Mb"},
    {"ThreeGiB", 3 * kGiB, "3 Gb"},
    {"Terabyte", 1024 * kGiB, "1024 Gb"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FormataTamanhoBytesTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormataTamanhoBytes, UsesTheDecimalSeparatorOfTheSettings)
{
    erp::FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    // The settings apply only while this object lives, so the other tests keep the decimal comma.
    erp::ScopedFormatSettings scoped(us);
    EXPECT_EQ(FormataTamanhoBytes(1536), QStringLiteral("1.5 Kb"));
}

struct FilesFixture : ::testing::Test {
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    static QByteArray everyByteValue()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        return bytes;
    }
};

TEST_F(FilesFixture, SizeOfAFile)
{
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(notify::tamanhoArquivoBytes(write(QStringLiteral("a.bin"), QByteArray(1536, 'x'))), 1536);
    // An empty file is 0, distinct from the -1 of a missing one.
    EXPECT_EQ(notify::tamanhoArquivoBytes(write(QStringLiteral("vazio.bin"), QByteArray())), 0);
}

TEST_F(FilesFixture, NothingAtThePathGivesMinusOne)
{
    EXPECT_EQ(notify::tamanhoArquivoBytes(dir.filePath(QStringLiteral("nao_existe.pdf"))), -1);
    // An empty path must give -1 too, not the size of the current folder.
    EXPECT_EQ(notify::tamanhoArquivoBytes(QString()), -1);
}

TEST_F(FilesFixture, HiddenFilesAndFoldersAreFound)
{
    EXPECT_EQ(notify::tamanhoArquivoBytes(write(QStringLiteral(".oculto"), QByteArray(10, 'x'))), 10);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    // A folder counts as found and has size 0, so a result of 0 or more does not prove that the
    // path can be read as a file.
    EXPECT_EQ(notify::tamanhoArquivoBytes(dir.filePath(QStringLiteral("pasta"))), 0);
}

TEST_F(FilesFixture, ReadsEveryByteValue)
{
    const QByteArray bytes = everyByteValue();
    EXPECT_EQ(notify::lerArquivo(write(QStringLiteral("bytes.bin"), bytes)), bytes);
}

TEST_F(FilesFixture, MissingFileRaisesWithItsPath)
{
    const QString path = dir.filePath(QStringLiteral("ORDEM_COMPRA.PDF"));
    try {
        notify::lerArquivo(path);
        FAIL() << "no error for a missing file";
    } catch (const erp::Error& e) {
        // The path in the message is what lets the user see which attachment is missing.
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
}

TEST_F(FilesFixture, FolderIsNoFile)
{
    // The folder exists, but reading it raises instead of giving empty contents.
    EXPECT_THROW(notify::lerArquivo(dir.path()), erp::Error);
}

}  // namespace
