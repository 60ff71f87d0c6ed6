// TCF_DetailGridXE: construction, the entry operations and the record flow.
#include "detail_grid.h"

#include "module/helper_query.h"
#include "platform/data/connection.h"
#include "platform/data/connection_lost.h"
#include "platform/data/query.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/modal_service.h"
#include "platform/widgets/speed_buttons.h"
#include "user_rights.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

QToolButton* speedButton(QBoxLayout& strip, const char* name, const char* caption, const char* hint,
                         const char* glyph)
{
    return erp::addSpeedButton(strip, {QString::fromUtf8(name), QString::fromUtf8(caption),
                                       QString::fromUtf8(hint), QString::fromUtf8(glyph)});
}

// Rolls back the connection's transaction after a failure; the failure is what gets reported.
void rollbackAfterFailure(erp::Connection& connection)
{
    // Nothing is left to undo when the failed step already ended the transaction.
    if (!connection.inTransaction())
        return;
    // Only erp::Error is swallowed here; any other exception type from the rollback would leave
    // this function and replace the original failure.
    try {
        connection.rollback();
    } catch (const erp::Error&) {
        // The error that brought us here is the one the user must see.
    }
}

// In a catch: whether the failure is the database connection's loss.
bool lostConnection()
{
    try {
        // A bare throw re-raises the exception being handled so that its type can be tested. With
        // none in flight it calls std::terminate, so call this only from a catch block. Afterwards
        // the caller's exception is current again, and its own throw still works.
        throw;
    } catch (const erp::ConnectionLost&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

TCF_DetailGridXE::TCF_DetailGridXE(QWidget* AOwner) : TCF_Global_FormXE(AOwner)
{
    setObjectName(QStringLiteral("CF_DetailGridXE"));
    setWindowTitle(QStringLiteral("CF_DetailGridXE"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(624, 379);

    QBoxLayout& strip = toolBarLayout();
    B_Novo = speedButton(strip, "B_Novo", "&Novo", "Gravar e inserir um registro", "document-new");
    B_Grava = speedButton(strip, "B_Grava", "&Grava", "Gravar e fechar a tela", "document-save");
    Template_Separator2 = erp::addSeparator(strip, QStringLiteral("Template_Separator2"), 8);
    B_Sair = speedButton(strip, "B_Sair", "&Sair", "Fechar a janela", "system-log-out");
    // The form is the context object of these connections, so they end with it and the captured
    // pointer is not used after its destruction.
    connect(B_Novo, &QToolButton::clicked, this, erp::guard([this] { B_NovoClick(B_Novo); }));
    connect(B_Grava, &QToolButton::clicked, this, erp::guard([this] { B_GravaClick(B_Grava); }));
    connect(B_Sair, &QToolButton::clicked, this, erp::guard([this] { B_SairClick(B_Sair); }));

    Detail_PopupMenu = new QMenu(this);
    Detail_PopupMenu->setObjectName(QStringLiteral("Detail_PopupMenu"));
    erp::attachContextMenu(*this, *Detail_PopupMenu);
    Novo1 = erp::addMenuItem(*Detail_PopupMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                             QKeySequence(Qt::Key_Insert));
    Grava1 = erp::addMenuItem(*Detail_PopupMenu, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = erp::addMenuSeparator(*Detail_PopupMenu, QStringLiteral("N1"));
    Sair1 = erp::addMenuItem(*Detail_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                             QKeySequence(Qt::CTRL | Qt::Key_F4));

    // For a descendant's child list; the descendant binds the items to its own actions.
    Child_PopupMenu = new QMenu(this);
    Child_PopupMenu->setObjectName(QStringLiteral("Child_PopupMenu"));
    Adiciona1 = erp::addMenuItem(*Child_PopupMenu, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = erp::addMenuItem(*Child_PopupMenu, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Return));
    Exclui1 = erp::addMenuItem(*Child_PopupMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete));

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    // Called during construction, so this class's FormCreate runs even if a descendant overrides
    // it; the descendant's own controls do not exist yet.
    FormCreate(this);
}

TCF_DetailGridXE::~TCF_DetailGridXE() = default;

void TCF_DetailGridXE::FormCreate(QObject*)
{
    // Null when no child has been given the focus yet.
    FirstTabField = focusWidget();
}

// Novo, Altera, Grava and Cancela reach the query through here, so calling one before a
// ...Registro method has set MainTable raises an Error instead of dereferencing null.
erp::Query& TCF_DetailGridXE::mainTable() const
{
    if (!MainTable)
        throw erp::Error(objectName() + QStringLiteral(": no edited query"));
    return *MainTable;
}

// The flags are negative: true means the operation is denied. They are read again at each insert,
// edit or delete request, from the main connection and not from the edited query's.
void TCF_DetailGridXE::lePermissoes()
{
    const erp::UserRights rights = erp::readUserRights(erp::mainConnection());
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void TCF_DetailGridXE::showEditor()
{
    // Runs on both ways out of the modal window, so a record still being inserted or edited does
    // not stay open in the caller's query. It cancels that record only, whereas Cancela drops all
    // unapplied updates.
    auto leaveBrowsing = [this] {
        if (MainTable && MainTable->active() && erp::isEditing(MainTable->state()))
            MainTable->cancel();
    };
    try {
        erp::showModal(*this);
    } catch (...) {
        leaveBrowsing();
        throw;
    }
    leaveBrowsing();
}

void TCF_DetailGridXE::NovoRegistro(erp::Query& MTable)
{
    // The form keeps the address of the caller's query, which must stay alive while the window
    // uses it. It is set before the rights check, so it changes even when the insert is denied.
    MainTable = &MTable;
    lePermissoes();
    if (NO_Insert)
        return;
    restauraObjetos();
    Novo();
    showEditor();
}

void TCF_DetailGridXE::AlteraRegistro(erp::Query& MTable)
{
    MainTable = &MTable;
    lePermissoes();
    // Read-only mode of an earlier showing ends here too: saving the states again over it
    // would lose the enabled states for good.
    restauraObjetos();
    // A missing update right does not stop the call, as a missing insert right does in
    // NovoRegistro: the record is still put in edit state and shown, with SaveObjectsNow raised.
    SaveObjectsNow = NO_Update;
    Altera();
    showEditor();
}

void TCF_DetailGridXE::ExcluiRegistro(erp::Query& MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false, Retorno stands in for the user's answer: passing the value of
    // MsgResult::Yes deletes without asking, and any other value returns with nothing changed.
    // With Pergunta true, the passed Retorno is overwritten.
    if (Pergunta)
        Retorno = static_cast<int>(erp::messageDlg(QStringLiteral("Deseja excluir registro?"),
                                                   erp::MsgKind::Confirmation, erp::MsgButtons::YesNo));
    if (Retorno != static_cast<int>(erp::MsgResult::Yes))
        return;
    MainTable = &MTable;
    lePermissoes();
    if (NO_Delete)
        return;

    erp::Query& table = mainTable();
    erp::Connection& connection = *table.connection();
    // A transaction the caller already opened is joined, so the commit or rollback below also
    // settles the caller's earlier work in it.
    if (!connection.inTransaction())
        connection.startTransaction();
    // Taken while the cursor is still on the row; after deleteRecord it would mark a different
    // position.
    const erp::Query::Bookmark excluida = table.bookmark();
    try {
        table.deleteRecord();
        table.applyUpdates();
        // Runs before the commit, so what it writes on this connection stands or falls with the
        // deleted row.
        gravaNaMesmaTransacao();
        // Checked again because a step above may have ended the transaction itself.
        if (connection.inTransaction())
            connection.commit();
    } catch (...) {
        rollbackAfterFailure(connection);
        transacaoEncerrada(false);
        // The deleted row comes back, and with it every other unapplied change goes. The cursor
        // goes back to it: a second delete must not take the next row.
        Cancela();
        if (table.bookmarkValid(excluida))
            table.gotoBookmark(excluida);
        throw;
    }
    // Outside the try and after the commit: the cached changes must last until then, since the
    // failure path needs them to bring the row back.
    table.commitUpdates();
    transacaoEncerrada(true);
}

void TCF_DetailGridXE::ConsultaRegistro(erp::Query& MTable)
{
    MainTable = &MTable;
    struct Remembered {
        QObject* control;
        bool enabled;
    };
    // The previous states are remembered rather than assumed enabled, so a control that was
    // already disabled stays disabled after the consultation.
    const Remembered states[] = {{B_Grava, B_Grava->isEnabled()},
                                 {B_Novo, B_Novo->isEnabled()},
                                 {Grava1, Grava1->isEnabled()},
                                 {Novo1, Novo1->isEnabled()}};
    auto setEnabled = [](QObject* control, bool enabled) {
        // QAction is not a QWidget, and their common base QObject has no setEnabled. Whatever is
        // not an action is cast unchecked, so the table may hold only actions and widgets.
        if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(enabled);
        else
            static_cast<QWidget*>(control)->setEnabled(enabled);
    };
    for (const Remembered& r : states)
        setEnabled(r.control, false);
    auto giveBack = [&] {
        for (const Remembered& r : states)
            setEnabled(r.control, r.enabled);
    };
    try {
        showEditor();
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void TCF_DetailGridXE::Novo()
{
    mainTable().insert();
}

void TCF_DetailGridXE::Altera()
{
    mainTable().edit();
}

void TCF_DetailGridXE::Grava()
{
    erp::Query& table = mainTable();
    if (!table.connection())
        throw erp::Error(table.objectName() + QStringLiteral(": no connection"));
    erp::Connection& connection = *table.connection();
    // A connection has one transaction: an open one is joined and committed with the save.
    if (!connection.inTransaction())
        connection.startTransaction();
    try {
        // The order matters: post closes the edit of the current record, applyUpdates sends the
        // pending changes to the database, and the hook adds its own work before the single
        // commit.
        table.post();
        table.applyUpdates();
        gravaNaMesmaTransacao();
        if (connection.inTransaction())
            connection.commit();
    } catch (...) {
        // Set before transacaoEncerrada(false) runs, so the flag already describes this failure
        // when that method is called.
        naoGravadoPorConexaoPerdida_ = lostConnection();
        rollbackAfterFailure(connection);
        transacaoEncerrada(false);
        // The user's entries stay in the window.
        Altera();
        throw;
    }
    naoGravadoPorConexaoPerdida_ = false;
    table.commitUpdates();
    transacaoEncerrada(true);
}

void TCF_DetailGridXE::Cancela()
{
    mainTable().cancelUpdates();
}
