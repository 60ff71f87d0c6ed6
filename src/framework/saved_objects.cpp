#include "saved_objects.h"

#include "control_kinds.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <cstring>

namespace erp {

QString savedClassName(const QObject* component)
{
    if (!component)
        return {};
    const char* className = component->metaObject()->className();
    // Exact classes, as the original judged them: the tool buttons inside a tab bar are the
    // tab bar's own scroll arrows, not speed buttons.
    if (std::strcmp(className, "QToolButton") == 0 && !qobject_cast<const QTabBar*>(component->parent()))
        return QStringLiteral("TSpeedButton");
    if (const auto* action = qobject_cast<const QAction*>(component)) {
        if (action->isSeparator())
            return {};
        for (const QObject* owner : action->associatedObjects()) {
            if (qobject_cast<const QMenu*>(owner))
                return QStringLiteral("TMenuItem");
        }
        return {};
    }
    if (isPlainDbGrid(component))
        return QStringLiteral("TDBGrid");
    return {};
}

}  // namespace erp
