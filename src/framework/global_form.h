#pragma once
// TCF_Global_FormXE: the base of every window of the module. It gives the common look (a white
// tool bar strip on top of a fixed-size window), the keyboard rule that Enter moves on to the
// next field, and the two operations with which a window tells the data layer how a query's
// rows are written back (SetFlagField, SetFlagKey). It brings a window back where its user
// left it, with the grids' columns as he left them (window_layout.h): restored at the first
// showing, kept at every closing.
//
// Descendants put their buttons into ToolBar1 (toolBarLayout(), with erp::addSpeedButton) and
// their controls into ClientArea, the space under the tool bar.

#include "platform/data/field.h"
#include "platform/widgets/window_layout.h"

#include <QDialog>
#include <QStringList>

class QBoxLayout;
class QFrame;
class QHBoxLayout;

namespace erp {
class Query;
}

class TCF_Global_FormXE : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_FormXE(QWidget* AOwner = nullptr);
    ~TCF_Global_FormXE() override;

    // The white strip on top: Panel_TopToolBar (5 px), ToolBar1 and Bevel_Panel (3 px line).
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QWidget* Template_Separator1 = nullptr;
    QWidget* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    // Everything under the tool bar strip belongs to the descendant.
    QWidget* ClientArea = nullptr;

    // Enter-key navigation; sees every key before the focused control (key preview). Setting
    // Key to QChar() swallows the key.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);

    // For every named field of DataSet: flags := Flags, required := false. A missing name raises
    // the data layer's field-not-found error and stops there.
    static void SetFlagField(erp::Query& DataSet, const QStringList& Field, erp::FieldFlags Flags);
    // The named fields (exact, case-sensitive names) become the row key with all three flags;
    // every other field leaves the where set and keeps its other flags.
    static void SetFlagKey(erp::Query& DataSet, const QStringList& Keys);

    // The window's fixed client size in pixels (single border, not resizable).
    void setClientSize(int width, int height);

    // The strip's layout, for the descendants' tool bar buttons.
    QBoxLayout& toolBarLayout();
    // The layout holding the tool bar row; its right end takes glyph-only buttons.
    QHBoxLayout& toolBarRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Moves the focus on to the next control in tab order, as Tab would.
    void focusNextControl();
    // Enter on a plain database grid: one column to the right, wrapping to the first.
    static void moveToNextColumn(QWidget& grid);

private:
    // Key preview: hands a key to FormKeyPress before the focused control; true swallows it.
    bool previewKey(const QKeyEvent& event, QWidget* focused);

    QHBoxLayout* toolBarRow_ = nullptr;
    QBoxLayout* toolBarLayout_ = nullptr;
    bool centred_ = false;
    // The place, size and grid columns the user left the window with, by its object name.
    erp::WindowLayout layout_{*this};
};
