#include "speed_buttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace erp {

namespace {

// Qt keeps theme texts and icon names (its icon cache) for the life of the process. The module
// is a library that a host may unload, so they are copied to the heap: a QStringLiteral would
// leave Qt pointing into the unloaded library's constants.
QString heapCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

}  // namespace

void useGlyphTheme()
{
    static const bool done = [] {
        const QString iconDir = heapCopy(QStringLiteral("/usr/share/icons"));
        const QString theme = heapCopy(QStringLiteral("Tango"));
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(iconDir))
            paths << iconDir;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(theme);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(theme);
        return true;
    }();
    (void)done;
}

QIcon glyphIcon(const QString& name)
{
    useGlyphTheme();
    return QIcon::fromTheme(heapCopy(name));
}

QToolButton* addSpeedButton(QBoxLayout& strip, const SpeedButtonSpec& def)
{
    useGlyphTheme();
    auto* button = new QToolButton(strip.parentWidget());  // owned by the strip's widget
    button->setObjectName(def.name);
    button->setText(def.caption);
    button->setToolTip(def.hint);
    button->setAccessibleName(QString(def.caption).remove(QLatin1Char('&')));
    button->setAccessibleDescription(def.hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(def.size);
    button->setIconSize(QSize(16, 16));
    if (!def.glyph.isEmpty()) button->setIcon(glyphIcon(def.glyph));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));  // navy
    button->setPalette(palette);
    strip.addWidget(button);
    return button;
}

QWidget* addSeparator(QBoxLayout& strip, const QString& name, int widthPx)
{
    auto* gap = new QWidget(strip.parentWidget());
    gap->setObjectName(name);
    gap->setFixedWidth(widthPx);
    strip.addWidget(gap);
    return gap;
}

QAction* addMenuItem(QMenu& menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

QAction* addMenuSeparator(QMenu& menu, const QString& name)
{
    QAction* action = menu.addSeparator();
    action->setObjectName(name);
    return action;
}

}  // namespace erp
