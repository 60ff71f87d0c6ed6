/*
 * Exercises the guard around event handlers: guarded runs a callable at once and returns false
 * when an exception ends it, while guard wraps one for a signal connection. Scripted dialogs take
 * the place of real message boxes, so each expected box is announced before the code that raises
 * it. The last tests turn to the scripted helpers themselves and require them to fail a test on a
 * box or window it did not provide for.
 */
#include "platform/widgets/event_guard.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace erp {
namespace {

using test::ScriptedDialogs;
using test::ScriptedModals;

TEST(EventGuard, AbortIsSilentAndStopsTheHandler)
{
    ScriptedDialogs boxes;
    bool after = false;
    EXPECT_FALSE(guarded([&] {
        abortAction();
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(EventGuard, AnErrorGoesToTheErrorBoxWithItsText)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("ORA-00001"));
    // The script holds only the start of the message, so the expected text is matched as a part of
    // what the box shows.
    EXPECT_FALSE(guarded([] { throw Error(QStringLiteral("ORA-00001: unique constraint violated")); }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
}

TEST(EventGuard, ForeignExceptionsAreShownToo)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("disk full"));
    EXPECT_FALSE(guarded([] { throw std::runtime_error("disk full"); }));
}

TEST(EventGuard, ConnectedHandlerLeavesTheWindowAsItWas)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok, QStringLiteral("falhou"));
    QWidget window;
    QLineEdit edit(&window);
    QPushButton button(&window);
    edit.setText(QStringLiteral("entrada do usuário"));
    QObject::connect(&button, &QPushButton::clicked, &button, guard([&] {
                         throw Error(QStringLiteral("falhou"));
                     }));
    // click() emits clicked directly, so the handler has already thrown and the box has been
    // answered when the next line runs.
    button.click();
    EXPECT_EQ(edit.text(), QStringLiteral("entrada do usuário"));
}

TEST(ScriptedServices, AnUnexpectedBoxFailsTheTest)
{
    // The macro passes only if its statement reports exactly one non-fatal failure containing the
    // given text. The helper lives inside that statement, so failures from its destructor count as
    // well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs boxes;
            messageDlg(QStringLiteral("surpresa"), MsgKind::Information, MsgButtons::Ok);
        },
        "unexpected message box: surpresa");
}

TEST(ScriptedServices, ModalScriptsRunPerClassInOrder)
{
    ScriptedModals modals;
    QStringList seen;
    modals.on(QStringLiteral("QDialog"), [&](QDialog& w) { seen << QStringLiteral("first"); w.accept(); });
    modals.on(QStringLiteral("QDialog"), [&](QDialog& w) { seen << QStringLiteral("second"); w.reject(); });
    QDialog dialog;
    // Each showing uses up one script for the class: the first accepts, the second rejects, even
    // though the same dialog object is shown twice.
    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(showModal(dialog), QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(modals.shownCount(QStringLiteral("QDialog")), 2);
}

TEST(ScriptedServices, AWindowLeftOpenFailsTheTest)
{
    // The script returns without accept or reject, so nothing closes the dialog, and that has to
    // surface as a failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedModals modals;
            modals.on(QStringLiteral("QDialog"), [](QDialog&) {});
            QDialog dialog;
            showModal(dialog);
        },
        "left QDialog open");
}

}  // namespace
}  // namespace erp
