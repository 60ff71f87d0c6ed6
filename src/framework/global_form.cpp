/*
 * Builds the window frame shared by the module: a white strip above a free client area, both in a
 * layout without margins. Keys take the path from the key preview through previewKey to the
 * virtual FormKeyPress, whose answer is the Key it leaves behind: a null one stops the key, any
 * other lets it reach the focused control. Showing the window restores its remembered layout, and
 * hiding or destroying it saves that layout.
 */
#include "global_form.h"

#include "control_kinds.h"
#include "platform/widgets/key_preview.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QHideEvent>
#include <QTableView>

namespace {

// Sizes of the strip in pixels. The glyph sits above the caption, which needs taller buttons
// than a one-line caption: the strip is sized for the 40-pixel speed buttons.
constexpr int kTopStripHeight = 5;
// The 42 pixels are a 40-pixel button plus the one-pixel margin above and below it in
// toolBarLayout_. With the top strip and the bevel, Panel_ToolBar comes to 5 + 42 + 3 = 50 pixels.
constexpr int kToolBarHeight = 42;
constexpr int kBevelHeight = 3;

QWidget* whitePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TCF_Global_FormXE::TCF_Global_FormXE(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("CF_Global_FormXE"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Sized in pixels, like the strip and the client area, so that text and fixed heights keep
    // their proportion.
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(kTopStripHeight + kToolBarHeight + kBevelHeight);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(kTopStripHeight);
    strip->addWidget(Panel_TopToolBar);

    toolBarRow_ = new QHBoxLayout;
    toolBarRow_->setContentsMargins(0, 0, 2, 0);
    toolBarRow_->setSpacing(0);
    strip->addLayout(toolBarRow_);

    ToolBar1 = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(kToolBarHeight);
    toolBarLayout_ = new QHBoxLayout(ToolBar1);
    toolBarLayout_->setContentsMargins(0, 1, 0, 1);
    toolBarLayout_->setSpacing(0);
    toolBarLayout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    toolBarRow_->addWidget(ToolBar1, 1);

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(4);
    toolBarLayout_->addWidget(Template_Separator1);
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    toolBarLayout_->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(kBevelHeight);
    strip->addWidget(Bevel_Panel);

    root->addWidget(Panel_ToolBar);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    root->addWidget(ClientArea, 1);

    // A default that setClientSize can replace later. The size includes the strip: of 335 pixels
    // in height, 285 remain for ClientArea.
    setClientSize(615, 335);

    // Key preview: the window sees every key before the focused control.
    new erp::KeyPreview(*this, [this](QKeyEvent& event, QWidget* focused) { return previewKey(event, focused); });
}

// Saving has to happen here: when QDialog's own destructor hides the window, this class's
// hideEvent is no longer called. layout_ is a member and still alive in this body.
TCF_Global_FormXE::~TCF_Global_FormXE()
{
    // A window still open when the module ends closes now.
    if (isVisible())
        layout_.save();
}

void TCF_Global_FormXE::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

QBoxLayout& TCF_Global_FormXE::toolBarLayout()
{
    return *toolBarLayout_;
}

QHBoxLayout& TCF_Global_FormXE::toolBarRow()
{
    return *toolBarRow_;
}

void TCF_Global_FormXE::FormKeyPress(QObject* Sender, QChar& Key)
{
    if (Key != QChar(13))
        return;
    auto* control = qobject_cast<QWidget*>(Sender);
    if (erp::isPlainDbGrid(control)) {
        moveToNextColumn(*control);  // the key goes on to the grid as well
        return;
    }
    Key = QChar();
    focusNextControl();
}

// The erp:: prefix is needed, since the member of the same name hides the free function.
void TCF_Global_FormXE::focusNextControl()
{
    erp::focusNextControl(*this);
}

// Takes the next visible column in the same row. With four columns and column 1 hidden, column 0
// leads to 2, and column 3 wraps to 0. Without a current cell the search starts at -1, so it lands
// on the first visible column of row 0.
void TCF_Global_FormXE::moveToNextColumn(QWidget& grid)
{
    auto* view = erp::asPlainDbGrid(&grid);
    if (!view || !view->model())
        return;
    const QAbstractItemModel& model = *view->model();
    const int columns = model.columnCount(view->rootIndex());
    // Also keeps the modulo below from dividing by zero.
    if (columns == 0)
        return;
    const QModelIndex current = view->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    // At most one full round, so the loop ends even when every column is hidden.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!view->isColumnHidden(column))
            break;
    }
    view->setCurrentIndex(model.index(row, column, view->rootIndex()));
}

// Return and keypad Enter both arrive as character 13. Keys that produce no text, such as the
// arrows, never reach FormKeyPress and go straight to the control.
bool TCF_Global_FormXE::previewKey(const QKeyEvent& event, QWidget* focused)
{
    QChar key;
    if (isEnterKey(event.key())) {
        // Ctrl+Enter and Alt+Enter are short cuts of their own, not Enter.
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        key = QChar(13);
    } else if (!event.text().isEmpty()) {
        key = event.text().front();
    } else {
        return false;
    }
    FormKeyPress(erp::activeControl(focused), key);
    return key.isNull();
}

// Accepting the event without calling QDialog is what prevents its default handling of these two
// keys; other keys keep it.
void TCF_Global_FormXE::keyPressEvent(QKeyEvent* event)
{
    // Enter that a control let through must not press a default button, and Escape does not
    // close the window: neither does anything in the module's windows.
    if (isEnterKey(event->key()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_FormXE::showEvent(QShowEvent* event)
{
    // Only a window without a parent is centred, and only once. On a 1920 by 1040 area, a 615 by
    // 335 window moves to 959 - 307 = 652 and 519 - 167 = 352.
    if (!centred_ && !parentWidget()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        centred_ = true;
    }
    // Comes after the centring, so that a remembered place wins over the centre.
    layout_.restore();
    QDialog::showEvent(event);
}

// A hide made by the program is not spontaneous, whether it comes from close() or from the end of
// a modal run, so both save the layout here.
void TCF_Global_FormXE::hideEvent(QHideEvent* event)
{
    // A minimised window is still open.
    if (!event->spontaneous())
        layout_.save();
    QDialog::hideEvent(event);
}
