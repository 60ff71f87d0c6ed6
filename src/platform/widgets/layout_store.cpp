/*
 * The current user is one process-wide string, while each store opens its settings at a group
 * built from the user and window names. If either name is empty no settings object is made, and
 * that null pointer turns reads into invalid values and writes into no-ops.
 */
#include "layout_store.h"

#include <QSettings>

namespace erp {

namespace {

QString& currentUser()
{
    static QString user;
    return user;
}

}  // namespace

void setLayoutUser(const QString& user)
{
    // The database folds user names to upper case: "comprador" logs on as COMPRADOR.
    currentUser() = user.trimmed().toUpper();
}

QString layoutUser()
{
    return currentUser();
}

LayoutStore::LayoutStore(const QString& user, const QString& window)
{
    if (user.isEmpty() || window.isEmpty())
        return;
    settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Taura"),
                                            QStringLiteral("OrdemCompraDireta"));
    settings_->beginGroup(QStringLiteral("Layouts/%1/%2").arg(user, window));
}

// Defined here because unique_ptr can only delete QSettings where its full type is known.
LayoutStore::~LayoutStore() = default;

QVariant LayoutStore::value(const QString& key) const
{
    return settings_ ? settings_->value(key) : QVariant();
}

void LayoutStore::setValue(const QString& key, const QVariant& value)
{
    if (settings_)
        settings_->setValue(key, value);
}

void LayoutStore::remove(const QString& key)
{
    if (settings_)
        settings_->remove(key);
}

}  // namespace erp
