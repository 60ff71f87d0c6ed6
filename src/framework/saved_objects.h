#pragma once
// What read-only mode of the editors saves: per control its kind and the state it had, so that
// the next entry operation can give it back. Entry 0 holds the window's own show handler;
// entries from 1 hold controls.

#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QObject;

struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid" (savedClassName)
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void(QObject*)> OnShow;
    std::function<void(QObject*)> OnEnter;
    std::function<void(QObject*)> OnExit;
    std::function<void(QObject*, int&)> OnKeyDown;
};

constexpr int kSavedObjectsCapacity = 513;
using TSavedObjects = std::array<TSavedObject, kSavedObjectsCapacity>;

namespace erp {

// The kind read-only mode judges a component by: "TSpeedButton" (a tool bar button),
// "TMenuItem" (an action in a menu, separators excluded), "TDBGrid" (a plain database grid);
// an empty text for anything it leaves alone.
QString savedClassName(const QObject* component);

}  // namespace erp
