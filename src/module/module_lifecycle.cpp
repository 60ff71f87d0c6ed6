/*
 * Creates and tears down the module's shared objects: the session library, the lookup dialogs and,
 * when the host has none, a QApplication. ensureApplication completes the start that libraryLoad
 * can only half do without an application, and adoptWindow records windows that libExit later
 * deletes.
 */
#include "module_lifecycle.h"

#include "global_library.h"
#include "lookup_dialogs.h"
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <utility>

namespace erp::module {
namespace {

struct Runtime {
    QApplication* ownApplication = nullptr;
    // A QPointer turns null when its window is deleted elsewhere, so libExit then deletes nothing
    // for that entry.
    QList<QPointer<QWidget>> windows;
};

Runtime& runtime()
{
    static Runtime state;
    return state;
}

// Clears the module-wide variable first, so that nothing reaches a half-destroyed object.
template <class T>
void destroy(T*& variable)
{
    delete std::exchange(variable, nullptr);
}

void createLookupDialogs()
{
    if (!F_PesquisaGlobal7)
        F_PesquisaGlobal7 = new TF_PesquisaGlobal7();
    if (!F_PesquisaGlobalXE)
        F_PesquisaGlobalXE = new TF_PesquisaGlobalXE();
}

}  // namespace

void libraryLoad()
{
    if (!Global_Library)
        Global_Library = new TGlobal_Library();
    // Widgets need a QApplication; without one the dialogs wait for ensureApplication.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        createLookupDialogs();
    formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "OrdemCompraDireta";
        static char* argv[] = {name, nullptr};
        runtime().ownApplication = new QApplication(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw Error(QStringLiteral("O programa hospedeiro usa um objeto de aplicação sem janelas; "
                                   "o módulo precisa de um QApplication."));
    }
    if (!Global_Library)
        libraryLoad();
    createLookupDialogs();
}

bool ownsApplication()
{
    return runtime().ownApplication != nullptr && QCoreApplication::instance() == runtime().ownApplication;
}

void adoptWindow(QWidget* window)
{
    runtime().windows.append(QPointer<QWidget>(window));
}

void libExit()
{
    Runtime& state = runtime();
    // The list is detached before the deletions, so an adoptWindow call from a window's destructor
    // cannot disturb this loop.
    for (QPointer<QWidget>& window : std::exchange(state.windows, {}))
        delete window.data();
    destroy(F_PesquisaGlobalXE);
    destroy(F_PesquisaGlobal7);
    destroy(Global_Library);
    // Comes last because widgets must be gone before their QApplication. A host's own application
    // is never stored here, so it is left alone.
    delete std::exchange(state.ownApplication, nullptr);
}

}  // namespace erp::module
