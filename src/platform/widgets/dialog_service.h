#pragma once
// Message boxes. Every box the module shows goes through the dialog service: the product shows a
// QMessageBox through the modal service (a long text summarised, the whole of it in the box's
// details: see message_box_text.h), tests install a scripted service that records each box and
// answers it.

#include <QString>
#include <exception>

namespace erp {

enum class MsgKind { Warning, Error, Confirmation, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
// The numbers are the toolkit's modal results, which callers compare with (6 = yes).
enum class MsgResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;  // empty: the kind's own title
    QString text;
};

// Where to save a file: the window's title, the name proposed and the file kinds offered, as
// the toolkit's filter text ("Planilha (*.xlsx);;Texto separado por ponto e vírgula (*.csv)").
struct SaveFileRequest {
    QString title;
    QString proposedPath;
    QString filters;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual MsgResult show(const MessageRequest& request) = 0;
    // The path the user chose, with the kind chosen as its filter text; an empty path when
    // the user gave up. The toolkit's save dialog unless a service answers otherwise.
    struct SaveFileAnswer {
        QString path;
        QString filter;
    };
    virtual SaveFileAnswer saveFileName(const SaveFileRequest& request);
};

// The service in force: the product's QMessageBox one unless a test installed another.
DialogService& dialogService();

// Installs a service for the lifetime of this object, then puts the previous one back.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* previous_;
};

MsgResult messageDlg(const QString& text, MsgKind kind, MsgButtons buttons,
                     const QString& title = QString());

DialogService::SaveFileAnswer saveFileName(const SaveFileRequest& request);

// The title a box of this kind has when the caller gives none.
QString defaultTitle(MsgKind kind);

// The error box of the toolkit for an exception that reached an event handler.
void showException(const std::exception& error);

}  // namespace erp
