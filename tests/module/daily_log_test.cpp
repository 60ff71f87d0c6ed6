/*
 * Checks the daily text log: how a file name is built from a name and a day, how a message is laid
 * out in the file, and what happens when the folder or the file cannot be used. Each test writes
 * below its own temporary folder and passes the time in, so the expected bytes do not depend on
 * the real clock. The entry tests read the file back raw, which makes the line ends part of the
 * check.
 */
#include "module/daily_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace erp {
namespace {

class DailyLogTest : public ::testing::Test {
protected:
    // Returns a marker text when the file cannot be opened, so that a missing file is not mistaken
    // for an empty one.
    QByteArray read(const QString& fileName) const
    {
        QFile file(QDir(logFolder()).filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Neither of the two folder levels exists when a test starts, so the log function has to
    // create both.
    QString logFolder() const { return dir.filePath(QStringLiteral("host/LogPDV")); }

    QTemporaryDir dir;
    const TDateTime jan31 = TDateTime::fromParts(2025, 1, 31, 8, 5, 9);
};

struct NameCase {
    const char* name;
    const char* nome;
    const char* expected;
};

class DailyLogNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DailyLogNameTest, NamePlusDay)
{
    EXPECT_EQ(dailyLogFileName(QString::fromUtf8(GetParam().nome), TDateTime::fromParts(2025, 1, 31, 23, 59)),
              QString::fromUtf8(GetParam().expected));
}

// The day is added as year, month and day with two digits each: 31/01/2025 becomes 250131. An
// empty name is replaced by "Notificacoes_"; a given name is joined to the day as it is, trailing
// blank included.
const NameCase kNames[] = {
    {"EmptyName", "", "Notificacoes_250131.txt"},
    {"GivenName", "Envio", "Envio250131.txt"},
    {"NameWithBlank", "Envio ", "Envio 250131.txt"},
};

INSTANTIATE_TEST_SUITE_P(Names, DailyLogNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    const char* msg;
    const char* written;
};

// Takes the parameter interface alone because DailyLogTest is already a test class; TestWithParam
// would bring in a second Test base.
class DailyLogEntryTest : public DailyLogTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(DailyLogEntryTest, WritesTheEntry)
{
    appendDailyLog(logFolder(), QString::fromUtf8(GetParam().msg), QStringLiteral("Teste"), jan31);
    EXPECT_EQ(read(QStringLiteral("Teste250131.txt")), QByteArray(GetParam().written));
}

// A message with INICIO or FIM in capitals is written without the time, and FIM adds an empty line
// after it. INICIO is decisive when both occur, so "INICIO e FIM" gets no empty line. The words
// are found inside longer ones too, as FIMBRIA shows.
const EntryCase kEntries[] = {
    {"PlainMessageGetsTimeStamp", "enviado", "31/01/2025 08:05:09 - enviado\r\n"},
    {"InicioAlone", "=== INICIO do envio", "=== INICIO do envio\r\n"},
    {"FimThenEmptyLine", "=== FIM do envio", "=== FIM do envio\r\n\r\n"},
    {"InicioInMixedCaseIsPlain", "Inicio do envio", "31/01/2025 08:05:09 - Inicio do envio\r\n"},
    {"BothWordsCountAsInicio", "INICIO e FIM", "INICIO e FIM\r\n"},
    {"FimInsideAWord", "FIMBRIA", "FIMBRIA\r\n\r\n"},
    {"AccentsInTheLocaleCodePage", "ação", "31/01/2025 08:05:09 - ação\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Entries, DailyLogEntryTest, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyLogTest, SameDayAppendsNextDayStartsAnotherFile)
{
    appendDailyLog(logFolder(), QStringLiteral("um"), QString(), jan31);
    // Half a day is twelve hours: 08:05:09 becomes 20:05:09, still in the same day's file.
    appendDailyLog(logFolder(), QStringLiteral("dois"), QString(), jan31.addDays(0.5));
    appendDailyLog(logFolder(), QStringLiteral("três"), QString(), TDateTime::fromParts(2025, 2, 1, 0, 0, 1));

    EXPECT_EQ(read(QStringLiteral("Notificacoes_250131.txt")),
              QByteArray("31/01/2025 08:05:09 - um\r\n31/01/2025 20:05:09 - dois\r\n"));
    EXPECT_EQ(read(QStringLiteral("Notificacoes_250201.txt")), QByteArray("01/02/2025 00:00:01 - três\r\n"));
}

TEST_F(DailyLogTest, UnusableFolderWritesNothingAndRaisesNothing)
{
    // A file named host takes the place of the parent folder, so the log folder cannot be created;
    // the entry is then dropped without an error.
    QFile blocker(dir.filePath(QStringLiteral("host")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    EXPECT_NO_THROW(appendDailyLog(logFolder(), QStringLiteral("x"), QString(), jan31));
    EXPECT_FALSE(QFile::exists(QDir(logFolder()).filePath(QStringLiteral("Notificacoes_250131.txt"))));
}

// Here the folder exists and only opening the file fails. Unlike a folder that cannot be made,
// this reaches the caller as an InOutError.
TEST_F(DailyLogTest, FileThatCannotBeOpenedRaisesInOutError)
{
    // A folder in the place of the day's file.
    ASSERT_TRUE(QDir().mkpath(QDir(logFolder()).filePath(QStringLiteral("Notificacoes_250131.txt"))));
    EXPECT_THROW(appendDailyLog(logFolder(), QStringLiteral("x"), QString(), jan31), InOutError);
}

TEST(ExecutableFolder, IsTheRunningProgramsFolder)
{
    EXPECT_EQ(executableFolder(), QCoreApplication::applicationDirPath());
}

}  // namespace
}  // namespace erp
