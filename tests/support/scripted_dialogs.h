#pragma once
// Test doubles for the dialog and modal services. Both install themselves for their lifetime.
//
//   ScriptedDialogs boxes;
//   boxes.expect(MsgResult::Yes, "Deseja excluir registro?");   // answer the next box
//   ...act...
//   EXPECT_EQ(boxes.shown().size(), 1u);
//
//   ScriptedModals modals;
//   modals.on("TF_Editor", [](QDialog& w) { ...type, click...; w.close(); });

#include "platform/widgets/dialog_service.h"
#include "platform/widgets/modal_service.h"

#include <QHash>
#include <deque>
#include <functional>
#include <vector>

namespace erp::test {

class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;  // fails the test when an expected box never came

    // Queues the answer for the next box; when textPart is given, the box's text must contain it.
    ScriptedDialogs& expect(MsgResult answer, const QString& textPart = QString());

    // Queues the answer for the next save dialog: the path (empty: the user gave up) and the
    // file kind chosen (a filter of the request; empty: the first one offered).
    ScriptedDialogs& expectSaveFile(const QString& path, const QString& filter = QString());

    MsgResult show(const MessageRequest& request) override;
    SaveFileAnswer saveFileName(const SaveFileRequest& request) override;

    const std::vector<MessageRequest>& shown() const { return shown_; }
    const std::vector<SaveFileRequest>& saveRequests() const { return saveRequests_; }
    QStringList texts() const;

private:
    struct Expectation {
        MsgResult answer;
        QString textPart;
    };
    std::deque<Expectation> expected_;
    std::vector<MessageRequest> shown_;
    std::deque<SaveFileAnswer> saveAnswers_;
    std::vector<SaveFileRequest> saveRequests_;
    ScopedDialogService scope_;
};

class ScriptedModals final : public ModalService {
public:
    using Script = std::function<void(QDialog&)>;

    ScriptedModals();
    ~ScriptedModals() override;  // fails the test when a queued script never ran

    // Queues a script for the next modal showing of a window of that class (meta-object name).
    ScriptedModals& on(const QString& className, Script script);

    int showModal(QDialog& window) override;

    int shownCount(const QString& className) const { return shownCount_.value(className); }

private:
    QHash<QString, std::deque<Script>> scripts_;
    QHash<QString, int> shownCount_;
    ScopedModalService scope_;
};

}  // namespace erp::test
