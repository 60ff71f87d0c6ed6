#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace erp {

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The application the catalogue went into: a host may replace its application object between
// two loads of the module.
QPointer<QCoreApplication>& installedInto()
{
    static QPointer<QCoreApplication> application;
    return application;
}

}  // namespace

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (installed() && installedInto() == application)
        return true;
    removeQtTranslations();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), qtTranslationsFolder()))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed() = std::move(translator);
    installedInto() = application;
    return true;
}

void removeQtTranslations()
{
    // A translator leaves the application it was installed into when it is destroyed.
    installed().reset();
    installedInto() = nullptr;
}

bool qtTranslationsInstalled()
{
    return installed() != nullptr && installedInto() == QCoreApplication::instance();
}

}  // namespace erp
