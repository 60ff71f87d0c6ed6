#pragma once
// The library's start-up and tear-down. The module-wide objects are created in the order
// Global_Library, F_PesquisaGlobal7, F_PesquisaGlobalXE and destroyed in the reverse order by
// LibExit. The lookup dialogs are widgets, which need an application object: when the host has
// none at load time, they are made together with the library's own application object at the
// first export that needs one, still after Global_Library.

class QWidget;

namespace erp::module {

// Load-time set-up: Global_Library (not connected), the short date format "dd/mm/yyyy", and the
// lookup dialogs and Qt's Portuguese texts when the host already runs an application object.
void libraryLoad();

// Makes sure a QApplication exists, creating the library's own when the host has none, and that
// the lookup dialogs exist and Qt's Portuguese texts are installed. Raises Error when the host runs a non-widget application object.
void ensureApplication();

// True while the application object in use is the library's own.
bool ownsApplication();

// Keeps a non-modal main window until LibExit (the host may never close it).
void adoptWindow(QWidget* window);

// LibExit: destroys the main windows still open (they use the session), then
// F_PesquisaGlobalXE, F_PesquisaGlobal7 and Global_Library, each variable cleared before its
// object goes, takes Qt's Portuguese texts out of the application, and finally destroys the
// library's own application object, if it made one.
void libExit();

}  // namespace erp::module
