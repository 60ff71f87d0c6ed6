/*
 * Routes message boxes and save dialogs through one replaceable service. messageDlg() and
 * saveFileName() ask dialogService(), which reads the pointer held in current();
 * ScopedDialogService swaps that pointer and puts it back. showException() turns an error into
 * such a box, except that a lost connection is handed to showConnectionLost() instead.
 */
#include "dialog_service.h"

#include "connection_lost_box.h"
#include "message_box_text.h"
#include "modal_service.h"
#include "platform/core/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace erp {

namespace {

class MessageBoxService final : public DialogService {
public:
    MsgResult show(const MessageRequest& request) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title.isEmpty() ? defaultTitle(request.kind) : request.title);
        const MessageBoxText shown = messageBoxText(request.text);
        box.setText(shown.text);
        if (!shown.details.isEmpty()) {
            box.setDetailedText(shown.details);
            // Must come after setDetailedText(), which adds the button that openDetails() clicks.
            openDetails(box);
        }
        switch (request.kind) {
        case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
        }
        switch (request.buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // The buttons' texts are Qt's own, in Portuguese once the module has started (see
        // qt_translations.h).
        showModal(box);
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return MsgResult::Ok;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        default: return MsgResult::Cancel;  // Esc or the title bar's close
        }
    }

private:
    // The details of a summarised text open with the box: the list is what the user is told of.
    static void openDetails(QMessageBox& box)
    {
        // QMessageBox gives its details button the action role; none of the standard buttons used
        // here has it, so no answer is clicked by mistake.
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            if (box.buttonRole(button) == QMessageBox::ActionRole)
                button->click();
    }
};

// Returns the pointer by reference, so that ScopedDialogService can replace it; the product's
// service is built on the first call.
DialogService*& current()
{
    static MessageBoxService product;
    static DialogService* service = &product;
    return service;
}

}  // namespace

DialogService::SaveFileAnswer DialogService::saveFileName(const SaveFileRequest& request)
{
    SaveFileAnswer answer;
    answer.path = QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title,
                                               request.proposedPath, request.filters, &answer.filter);
    return answer;
}

DialogService::SaveFileAnswer saveFileName(const SaveFileRequest& request)
{
    return dialogService().saveFileName(request);
}

DialogService& dialogService()
{
    return *current();
}

// Keeps only a pointer, so the service must outlive this object.
ScopedDialogService::ScopedDialogService(DialogService& service) : previous_(current())
{
    current() = &service;
}

ScopedDialogService::~ScopedDialogService()
{
    // Objects must end in reverse order. With A over the product's service and B over A, ending B
    // restores A and ending A restores the product's; the other way round A would stay installed
    // after both are gone.
    current() = previous_;
}

MsgResult messageDlg(const QString& text, MsgKind kind, MsgButtons buttons, const QString& title)
{
    return dialogService().show(MessageRequest{kind, buttons, title, text});
}

QString defaultTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Aviso");
    case MsgKind::Error: return QStringLiteral("Erro");
    case MsgKind::Confirmation: return QStringLiteral("Confirmação");
    case MsgKind::Information: return QStringLiteral("Informação");
    }
    return {};
}

void showException(const std::exception& error)
{
    // Tested first, so that a lost connection does not also show the plain error box.
    if (const auto* lost = dynamic_cast<const ConnectionLost*>(&error)) {
        showConnectionLost(*lost);
        return;
    }
    // Error carries its text as a QString; what() of any other exception is read as UTF-8.
    const auto* own = dynamic_cast<const Error*>(&error);
    const QString text = own ? own->message() : QString::fromUtf8(error.what());
    messageDlg(text, MsgKind::Error, MsgButtons::Ok);
}

}  // namespace erp
