// TCF_DetailGridXE: the window's event handlers, the focused field before a save, and the
// title click of a plain grid.
#include "detail_grid.h"

#include "control_kinds.h"
#include "module/helpers.h"
#include "order_by_clause.h"
#include "platform/data/query.h"
#include "platform/widgets/data_aware.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/widgets/event_guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

// Saves the current row and starts the next one in the same window. An error raised by
// ExecutaOnExit or Grava leaves before Novo, so the user stays on the row that was not saved.
void TCF_DetailGridXE::B_NovoClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    // Without the right to create, the click only saves.
    if (!NO_Insert) {
        Novo();
        // The show handler runs again for the new row, with B_Novo as Sender where showEvent
        // passes the window. It can be empty, as it is while read-only mode holds it.
        if (OnShow)
            OnShow(B_Novo);
    }
}

// close() comes last because an error in either step before it must keep the window open. The
// close itself still goes through closeEvent and whichever close handler is attached.
void TCF_DetailGridXE::B_GravaClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    close();
}

void TCF_DetailGridXE::B_SairClick(QObject*)
{
    close();
}

// The three menu handlers press the buttons instead of calling the button handlers: click() does
// nothing on a disabled button, so a menu item cannot get past a button that is switched off.
void TCF_DetailGridXE::Novo1Click(QObject*)
{
    B_Novo->click();
}

void TCF_DetailGridXE::Grava1Click(QObject*)
{
    B_Grava->click();
}

void TCF_DetailGridXE::Sair1Click(QObject*)
{
    B_Sair->click();
}

void TCF_DetailGridXE::FormShow(QObject*)
{
    if (erp::canFocus(FirstTabField))
        FirstTabField->setFocus();
}

// Unlike the base's rule, this one also leaves Enter to pack grids and multi-line texts. A Key
// left as it is travels on to the control; one set to QChar() makes previewKey swallow it.
void TCF_DetailGridXE::FormKeyPress(QObject* Sender, QChar& Key)
{
    if (Key != QChar(13))
        return;
    auto* control = qobject_cast<QWidget*>(Sender);
    if (erp::isPlainDbGrid(control)) {
        moveToNextColumn(*control);  // the key goes on to the grid as well
        return;
    }
    // The component pack's grids and memos take Enter themselves (a line break in a memo).
    if (erp::isPackGrid(control) || erp::isMultiLineText(control))
        return;
    Key = QChar();
    focusNextControl();
}

// The exit handler is taken off the control first, so that moving the text or the focus cannot
// trigger it, and is then run by hand at the end.
void TCF_DetailGridXE::ExecutaOnExit()
{
    // A QPointer, because an exit handler may destroy the control; giveBack tests it before
    // touching the control again.
    QPointer<QWidget> control = focusWidget();
    if (!control)
        return;
    erp::DataAwareControl* dataAware = erp::dataAwareAt(control);
    std::function<void()> exitHandler;
    if (dataAware) {
        exitHandler = std::move(dataAware->onExit);
        dataAware->onExit = nullptr;
    }
    // Whatever happens: the control gets its handler back and the focus returns to it.
    struct GiveBack {
        QPointer<QWidget>& control;
        erp::DataAwareControl* dataAware;
        std::function<void()>& exitHandler;
        ~GiveBack()
        {
            if (dataAware && control)
                dataAware->onExit = exitHandler;
            if (control && erp::canFocus(control))
                control->setFocus();
        }
    } giveBack{control, dataAware, exitHandler};

    if (dataAware)
        dataAware->commitToField();  // the text into the field, without the exit handler
    else
        control->clearFocus();  // any other control runs its own exit handling
    // Runs after commitToField, so it sees the new value in the field. If it throws, the caller
    // never reaches Grava, while giveBack still restores the handler and the focus.
    if (exitHandler)
        exitHandler();  // a validation here may abort the save
}

void TCF_DetailGridXE::FormClose(QObject*, TCloseAction& Action)
{
    if (!MainTable || NO_Update)
        return;
    // Text still in the focused control is not yet part of the row, so it must be applied before
    // the test for changes below, which would miss it otherwise.
    if (erp::isEditing(MainTable->state()))
        ExecutaOnExit();
    if (!MainTable->cachedUpdates() || (!MainTable->updatesPending() && !RegistroAlterado(MainTable)))
        return;
    switch (erp::messageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), erp::MsgKind::Confirmation,
                            erp::MsgButtons::YesNoCancel)) {
    // An error from Grava or Cancela passes up to the guard in closeEvent, which then keeps the
    // window open.
    case erp::MsgResult::Yes:
        Grava();
        break;
    case erp::MsgResult::No:
        Cancela();
        break;
    default:
        Action = TCloseAction::caNone;
        break;
    }
}

// Only caNone stops the close; any other action goes on to the base. An attached OnClose decides
// alone, and the lost-connection flag counts only when there is none.
void TCF_DetailGridXE::closeEvent(QCloseEvent* event)
{
    TCloseAction action = TCloseAction::caHide;
    if (OnClose && !erp::guarded([&] { OnClose(this, action); }))
        action = TCloseAction::caNone;  // an error or an abort keeps the window open
    else if (!OnClose && naoGravadoPorConexaoPerdida_ && !erp::guarded([&] { FormClose(this, action); }))
        action = TCloseAction::caNone;
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    TCF_Global_FormXE::closeEvent(event);
}

// OnShow runs before FormActivate because entering read-only mode there takes OnShow away. Each
// has its own guard, so an error in the first does not skip the second.
void TCF_DetailGridXE::showEvent(QShowEvent* event)
{
    TCF_Global_FormXE::showEvent(event);
    if (OnShow)
        erp::guarded([this] { OnShow(this); });
    erp::guarded([this] { FormActivate(this); });
}

void TCF_DetailGridXE::changeEvent(QEvent* event)
{
    TCF_Global_FormXE::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        erp::guarded([this] { FormActivate(this); });
}

// Acts once per request: a second salvaObjetos would record the already disabled states as the
// original ones and replace the saved OnShow with an empty one.
void TCF_DetailGridXE::FormActivate(QObject*)
{
    if (!SaveObjectsNow)
        return;
    salvaObjetos();
    SaveObjectsNow = false;  // later activations of the same showing change nothing
}

// Entry 0 holds only the show handler and the components follow from entry 1, an order
// restauraObjetos relies on. B_Sair and Sair1 are left out so that the user can still leave.
void TCF_DetailGridXE::salvaObjetos()
{
    if (!isVisible())
        show();
    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].OnShow = std::move(OnShow);
    OnShow = nullptr;
    SavedObjectsCount = 1;

    const QList<QObject*> components = findChildren<QObject*>();
    for (QObject* component : components) {
        const QString savedClass = erp::savedClassName(component);
        if (savedClass.isEmpty())
            continue;
        if (SavedObjectsCount >= kSavedObjectsCapacity)
            break;  // a window with more controls than entries keeps the rest as they are
        TSavedObject entry;
        entry.SavedObject = component;
        entry.SavedClass = savedClass;
        if (savedClass == QLatin1String("TSpeedButton")) {
            if (component == B_Sair)
                continue;
            auto* button = static_cast<QToolButton*>(component);
            // The earlier state is kept, not assumed: a button already disabled is stored as false
            // and stays disabled after restauraObjetos.
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (savedClass == QLatin1String("TMenuItem")) {
            if (component == Sair1)
                continue;
            auto* item = static_cast<QAction*>(component);
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else {
            QTableView* grid = erp::asPlainDbGrid(component);
            entry.ReadOnly = erp::isGridReadOnly(*grid);
            erp::setGridReadOnly(*grid, true);
        }
        SavedObjects[static_cast<std::size_t>(SavedObjectsCount++)] = std::move(entry);
    }
}

// Undoes salvaObjetos. Entries whose object pointer is null are skipped, and the count drops to 0,
// so a second call changes nothing.
void TCF_DetailGridXE::restauraObjetos()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        TSavedObject& entry = SavedObjects[static_cast<std::size_t>(i)];
        if (i == 0) {
            // An empty saved handler does not overwrite whatever OnShow holds now.
            if (entry.OnShow)
                OnShow = std::move(entry.OnShow);
        } else if (QObject* component = entry.SavedObject.data()) {
            if (entry.SavedClass == QLatin1String("TSpeedButton"))
                static_cast<QToolButton*>(component)->setEnabled(entry.Enabled);
            else if (entry.SavedClass == QLatin1String("TMenuItem"))
                static_cast<QAction*>(component)->setEnabled(entry.Enabled);
            else if (entry.SavedClass == QLatin1String("TDBGrid"))
                erp::setGridReadOnly(*erp::asPlainDbGrid(component), entry.ReadOnly);
        }
        entry = TSavedObject{};
    }
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

// The new text is worked out from the current one before the query closes, so an error in that
// step leaves the query open and unchanged.
void TCF_DetailGridXE::CliqueTitulo(erp::Query& query, const QString& fieldName)
{
    erp::WaitCursor wait;
    const QStringList lines = erp::orderedByColumn(query.sql(), fieldName);
    query.close();
    query.setSql(lines);
    query.open();
}
