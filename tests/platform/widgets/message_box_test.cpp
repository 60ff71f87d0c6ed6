// The product's message boxes: a long text is summarised in the box and kept whole in its
// details, so that no box grows past the screen (the end of a sending that listed 661 orders
// made one 32,767 pixels tall), and the buttons answer as the callers compare.
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/message_box_text.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace erp {
namespace {

// Lines as the sending lists its orders.
QString orderLines(int count, int width = 0)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("2027/%1 - Fornecedor %2").arg(i, 6, 10, QLatin1Char('0')).arg(i).leftJustified(width, u'.');
    return lines.join(u'\n');
}

QString firstLines(const QString& text, int count)
{
    // A count beyond the lines there are gives back the whole text.
    return text.split(u'\n').mid(0, count).join(u'\n');
}

struct SummaryCase {
    // Becomes part of the test's name in gtest, so it must be unique in its suite and hold no
    // spaces or punctuation.
    const char* name;
    QString text;
    QString shown;  // empty: the text itself, without details
};

class MessageBoxTextTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(MessageBoxTextTest, ALongTextIsSummarisedAndKeptWholeInTheDetails)
{
    const SummaryCase& c = GetParam();
    // Calls the splitting function directly, without opening a box, so these cases check the
    // wording alone.
    const MessageBoxText box = messageBoxText(c.text);
    if (c.shown.isEmpty()) {
        EXPECT_EQ(box.text.toStdString(), c.text.toStdString());
        EXPECT_TRUE(box.details.isEmpty());
    } else {
        // Compared as UTF-8 strings so that a failure prints readable text.
        EXPECT_EQ(box.text.toStdString(), c.shown.toStdString());
        EXPECT_EQ(box.details.toStdString(), c.text.toStdString());
    }
}

// The expected counts are written out and hold only while kBoxLines is 15: 700 lines less the 15
// shown leave 685, and 16 leave 1, which takes the singular "linha". LongLines has only ten lines,
// so the character limit cuts it instead: five lines and the four breaks between them make 999
// characters, a sixth would bring 1,199. A single line has no break to cut at, so it is cut inside
// and its note counts no lines.
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxTextTest,
    ::testing::Values(
        SummaryCase{"AFewLines", orderLines(3), QString()},
        SummaryCase{"AsManyLinesAsABoxHolds", orderLines(kBoxLines), QString()},
        SummaryCase{"OneLineMore", orderLines(kBoxLines + 1),
                    firstLines(orderLines(kBoxLines + 1), kBoxLines)
                        + QStringLiteral("\n… e mais 1 linha: o texto completo está nos detalhes.")},
        SummaryCase{"SevenHundredOrders", orderLines(700),
                    firstLines(orderLines(700), kBoxLines)
                        + QStringLiteral("\n… e mais 685 linhas: o texto completo está nos detalhes.")},
        // Ten lines of 199 characters: five and their line breaks fit in kBoxChars.
        SummaryCase{"LongLines", orderLines(10, 199),
                    firstLines(orderLines(10, 199), 5)
                        + QStringLiteral("\n… e mais 5 linhas: o texto completo está nos detalhes.")},
        SummaryCase{"OneLineLongerThanABox", QString(3000, u'x'),
                    QString(kBoxChars, u'x') + QStringLiteral("…\nO texto completo está nos detalhes.")}),
    [](const auto& info) { return std::string(info.param.name); });

// The product's box, shown through the modal service as every modal window is.
class MessageBoxTest : public ::testing::Test {
protected:
    test::ScriptedModals modals;
};

struct FitCase {
    const char* name;
    QString text;
};

class MessageBoxFitTest : public MessageBoxTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(MessageBoxFitTest, TheBoxFitsTheScreen)
{
    const FitCase& c = GetParam();
    // Filled in by the handler while the box is open, and checked after messageDlg returns.
    QRect frame, screen;
    QString details;
    bool detailsShown = false;
    // Set before messageDlg is called, since that call returns only once the box has been
    // answered.
    modals.on(QStringLiteral("QMessageBox"), [&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        frame = box.frameGeometry();
        screen = box.screen()->availableGeometry();
        details = box.detailedText();
        // QMessageBox has this text area only when it was given a detailed text; otherwise the
        // flag stays false.
        if (auto* area = box.findChild<QTextEdit*>())
            detailsShown = area->isVisible();
        // Clicked last: it closes the box, after which the details would no longer count as
        // visible.
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(messageDlg(c.text, MsgKind::Warning, MsgButtons::Ok), MsgResult::Ok);
    // Had no box been shown, both rectangles would still be empty and the size checks below would
    // pass as 0 <= 0.
    EXPECT_EQ(modals.shownCount(QStringLiteral("QMessageBox")), 1) << "one box";
    EXPECT_LE(frame.height(), screen.height());
    EXPECT_LE(frame.width(), screen.width());
    // The same function decides what is expected, so the limits are not repeated here.
    const bool summarised = !messageBoxText(c.text).details.isEmpty();
    EXPECT_EQ(details, summarised ? c.text : QString());
    EXPECT_EQ(detailsShown, summarised) << "the whole text is in sight, in the details' scrolling area";
}

// The last case joins 2000 orders into one line, which a limit on lines alone would let through
// whole.
INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxFitTest,
                         ::testing::Values(FitCase{"AFewLines", orderLines(3)},
                                           FitCase{"SevenHundredLines", orderLines(700)},
                                           FitCase{"LongLines", orderLines(120, 199)},
                                           FitCase{"OneLineOfManyOrders", orderLines(2000).replace(u'\n', QStringLiteral(", "))}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    MsgButtons buttons;
    // Must be one of the case's buttons, since QMessageBox::button gives null for a button the box
    // lacks.
    QMessageBox::StandardButton clicked;  // NoButton: Esc
    MsgResult result;
};

class MessageBoxAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, TheButtonClickedIsTheAnswer)
{
    const AnswerCase& c = GetParam();
    modals.on(QStringLiteral("QMessageBox"), [&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        // NoButton matches no real button, so it is free to stand for the key.
        if (c.clicked == QMessageBox::NoButton)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.button(c.clicked)->click();
    });
    // The 700 lines give the box details as well, so the answers are checked on a summarised box.
    EXPECT_EQ(messageDlg(orderLines(700), MsgKind::Confirmation, c.buttons), c.result);
}

// Esc is tried where there is a Cancel button, which QMessageBox takes as the one Esc presses.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswerTest,
    ::testing::Values(AnswerCase{"Ok", MsgButtons::Ok, QMessageBox::Ok, MsgResult::Ok},
                      AnswerCase{"Yes", MsgButtons::YesNo, QMessageBox::Yes, MsgResult::Yes},
                      AnswerCase{"No", MsgButtons::YesNo, QMessageBox::No, MsgResult::No},
                      AnswerCase{"Cancel", MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgResult::Cancel},
                      AnswerCase{"EscapeWithCancel", MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgResult::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
