#include "module_lifecycle.h"

#include "module/global_library.h"
#include "module/module_variable.h"
#include "framework/lookup/lookup_dialogs.h"
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/widgets/database_wait_window.h"
#include "platform/widgets/layout_store.h"
#include "platform/widgets/qt_translations.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <utility>

namespace erp::module {
namespace {

struct Runtime {
    QApplication* ownApplication = nullptr;
    // An entry turns null when its window is destroyed elsewhere, so libExit does not delete that
    // window a second time.
    QList<QPointer<QWidget>> windows;
};

Runtime& runtime()
{
    static Runtime state;
    return state;
}

// The dialogs search on the session's main connection, which exists from load time on. Qt's
// own dialogs and buttons speak the module's language from the same moment.
void prepareWidgets()
{
    lookup::createLookupDialogs(Global_Library ? &Global_Library->DBXConnection : nullptr);
    installQtTranslations();
}

}  // namespace

void libraryLoad()
{
    if (!Global_Library)
        Global_Library = new TGlobal_Library();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        prepareWidgets();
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
    prepareWidgets();
    // A database that keeps the user waiting shows it and lets him stop waiting.
    installDatabaseWaitWindow();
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
    for (QPointer<QWidget>& window : std::exchange(state.windows, {}))
        delete window.data();
    lookup::destroyLookupDialogs();
    destroy(Global_Library);
    setLayoutUser(QString());
    removeQtTranslations();
    delete std::exchange(state.ownApplication, nullptr);
}

}  // namespace erp::module
