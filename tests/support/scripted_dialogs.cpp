/*
 * Plays the user's part in message boxes, save dialogs and modal windows from queues the test
 * fills beforehand. Answers are taken first in, first out, with modal scripts queued separately
 * for each window class, and what was asked is recorded before the queue is looked at. A request
 * with nothing queued fails the test but still returns a result, so the code under test can go on.
 * Whatever is left in a queue at destruction fails the test as well.
 */
#include "scripted_dialogs.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace erp::test {

// scope_ is the last member declared, so the queues exist before it is built and are still there
// when it is destroyed.
ScriptedDialogs::ScriptedDialogs() : scope_(*this) {}

ScriptedDialogs::~ScriptedDialogs()
{
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "expected a message box that was never shown"
                      << (e.textPart.isEmpty() ? std::string()
                                               : ": " + e.textPart.toStdString());
    for (const SaveFileAnswer& a : saveAnswers_)
        ADD_FAILURE() << "expected a save dialog that was never shown: " << a.path.toStdString();
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& path, const QString& filter)
{
    saveAnswers_.push_back({path, filter});
    return *this;
}

DialogService::SaveFileAnswer ScriptedDialogs::saveFileName(const SaveFileRequest& request)
{
    saveRequests_.push_back(request);
    if (saveAnswers_.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
        return {};
    }
    SaveFileAnswer answer = saveAnswers_.front();
    saveAnswers_.pop_front();
    // Filters are separated by ";;", so "A (*.a);;B (*.b)" yields "A (*.a)" when the test named
    // none.
    if (answer.filter.isEmpty())
        answer.filter = request.filters.section(QStringLiteral(";;"), 0, 0);
    else if (!request.filters.split(QStringLiteral(";;")).contains(answer.filter))
        ADD_FAILURE() << "the save dialog offers no kind \"" << answer.filter.toStdString() << "\"";
    return answer;
}

ScriptedDialogs& ScriptedDialogs::expect(MsgResult answer, const QString& textPart)
{
    expected_.push_back({answer, textPart});
    return *this;
}

MsgResult ScriptedDialogs::show(const MessageRequest& request)
{
    shown_.push_back(request);
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        // The fallback confirms nothing: a box with more than an Ok button is answered with
        // Cancel.
        return request.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
    const Expectation e = expected_.front();
    expected_.pop_front();
    if (!e.textPart.isEmpty() && !request.text.contains(e.textPart))
        ADD_FAILURE() << "message box text \"" << request.text.toStdString()
                      << "\" does not contain \"" << e.textPart.toStdString() << "\"";
    return e.answer;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const MessageRequest& r : shown_) list << r.text;
    return list;
}

ScriptedModals::ScriptedModals() : scope_(*this) {}

ScriptedModals::~ScriptedModals()
{
    for (auto it = scripts_.cbegin(); it != scripts_.cend(); ++it)
        if (!it->empty())
            ADD_FAILURE() << it->size() << " modal script(s) for " << it.key().toStdString()
                          << " never ran";
}

ScriptedModals& ScriptedModals::on(const QString& className, Script script)
{
    scripts_[className].push_back(std::move(script));
    return *this;
}

int ScriptedModals::showModal(QDialog& window)
{
    // A class without Q_OBJECT reports the name of its nearest base that has it, and a namespace
    // is part of the name.
    const QString className = QString::fromLatin1(window.metaObject()->className());
    ++shownCount_[className];
    auto& queue = scripts_[className];
    if (queue.empty()) {
        ADD_FAILURE() << "no script for the modal window " << className.toStdString();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs: a script may open another modal window, whose showModal
    // call uses scripts_ again and can invalidate the queue reference.
    Script script = std::move(queue.front());
    queue.pop_front();
    // Clears a result left by an earlier showing of the same window.
    window.setResult(QDialog::Rejected);
    window.show();
    QApplication::processEvents();
    script(window);
    QApplication::processEvents();
    if (window.isVisible()) {
        ADD_FAILURE() << "the script left " << className.toStdString() << " open";
        window.hide();
    }
    return window.result();
}

}  // namespace erp::test
