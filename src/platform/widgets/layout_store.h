#pragma once
// Where windows keep what their user made of them (place, size, columns, sort): the user's own
// settings, in the INI file "Taura/OrdemCompraDireta.ini" of the user's configuration folder
// (QSettings, user scope; ~/.config on Linux), under one group per ERP user and window:
//
//   Layouts/<user>/<window>/pos, size, frame, maximized
//   Layouts/<user>/<window>/grids/<grid>/columns/<column>/position, width
//   Layouts/<user>/<window>/grids/<grid>/sort/column, sort/order
//
// The organisation and application are named here, not taken from the application object: the
// module lives in its host's program, whose names are the host's.
//
// The module names the ERP user when its session connects (setLayoutUser); without a user
// nothing is read or written, so windows shown outside a session keep their own layout.

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace erp {

// The ERP user whose layouts windows read and write from now on; empty: none.
void setLayoutUser(const QString& user);
QString layoutUser();

// One window's layout of one user, keys relative to the window's group.
class LayoutStore {
public:
    LayoutStore(const QString& user, const QString& window);
    ~LayoutStore();
    LayoutStore(const LayoutStore&) = delete;
    LayoutStore& operator=(const LayoutStore&) = delete;

    // False without a user: reads give nothing, writes are dropped.
    bool active() const { return settings_ != nullptr; }
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // A key, or a group with everything under it.
    void remove(const QString& key);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace erp
