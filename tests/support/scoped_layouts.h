#pragma once
// Remembered layouts for one test: the user's settings in a folder of the test's own and an ERP
// user to keep them for, both put back when the test ends, so that no other test reads what
// this one saved (the run's own folder is set in test_main.cpp).

#include "platform/widgets/layout_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace erp::test {

class ScopedLayouts {
public:
    explicit ScopedLayouts(const QString& user = QStringLiteral("COMPRADOR")) : previousUser_(layoutUser())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        setLayoutUser(user);
    }
    ~ScopedLayouts()
    {
        setLayoutUser(previousUser_);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    ScopedLayouts(const ScopedLayouts&) = delete;
    ScopedLayouts& operator=(const ScopedLayouts&) = delete;

private:
    QTemporaryDir dir_;
    QString previousUser_;
};

}  // namespace erp::test
