#pragma once
// Tool bar strips of flat buttons, as the module's windows have them: each button a caption with
// an "&" accelerator, a hint (tool tip and accessible name) and a glyph above the caption, glyphs
// from the Tango icon theme.

#include <QKeySequence>
#include <QSize>
#include <QString>

class QAction;
class QBoxLayout;
class QIcon;
class QMenu;
class QToolButton;
class QWidget;

namespace erp {

// Makes the glyph theme available; idempotent, called by the first button.
void useGlyphTheme();

// The theme's glyph of that name (e.g. "document-new"), the theme made available first.
QIcon glyphIcon(const QString& name);

struct SpeedButtonSpec {
    QString name;     // object name, e.g. "B_Novo"
    QString caption;  // "&Novo"
    QString hint;     // "Gravar e inserir um registro"
    QString glyph;    // icon name of the theme, e.g. "document-new"; empty for none
    QSize size{65, 40};
};

// Adds a flat button to the strip's layout; the strip (parent of the layout) owns it.
QToolButton* addSpeedButton(QBoxLayout& strip, const SpeedButtonSpec& def);

// A fixed gap in a strip, named like the separators of the windows ("Template_Separator2").
QWidget* addSeparator(QBoxLayout& strip, const QString& name, int widthPx);

// A menu item with a caption and a short cut; the menu owns it.
QAction* addMenuItem(QMenu& menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = QKeySequence());
QAction* addMenuSeparator(QMenu& menu, const QString& name);

}  // namespace erp
