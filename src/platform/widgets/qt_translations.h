#pragma once
// Qt's own texts in Brazilian Portuguese: the standard buttons of message boxes and button
// boxes, the file and print dialogs, the edit fields' context menus. The module's own captions
// and messages are Portuguese already; these are the texts Qt writes itself. They come from
// Qt's translation catalogue "qtbase_pt_BR.qm" in Qt's translations folder (the Debian package
// qt6-translations-l10n).

#include <QString>

namespace erp {

// Installs the catalogue into the running application, once; false when Qt's translations
// folder does not hold it (Qt's texts then stay in English). Needs an application object.
bool installQtTranslations();

// Takes the catalogue out of the application again (before the library unloads or the
// application it was installed into goes).
void removeQtTranslations();

bool qtTranslationsInstalled();

// Where the catalogue is looked for.
QString qtTranslationsFolder();

}  // namespace erp
