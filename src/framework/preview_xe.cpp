/*
 * Builds a report window around Qt's print preview widget and drives it from a page field,
 * buttons, a menu and a zoom list. Execute and ShowReport only store the report function; showing
 * the window moves the focus to the page field, whose NumEdit1Enter calls render, and render fills
 * document_. The viewer's paint handler and the print button both draw from document_, so it must
 * be filled before either runs. Executed marks that this has happened in the current showing.
 * Paging goes through goToPage, and page moves and scrolling end in ppViewer1PageChange, which
 * brings the page field and the status line into step with the viewer.
 */
#include "preview_xe.h"

#include "framework/lookup/num_edit.h"
#include "platform/report/report_output.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/modal_service.h"
#include "platform/widgets/speed_buttons.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// How far Page Up and Page Down move, in the scroll bar's steps.
constexpr int kPageSteps = 10;

QToolButton* glyphButton(QBoxLayout& strip, const char* name, const char* hint, const char* glyph)
{
    QToolButton* b = erp::addSpeedButton(
        strip, {QLatin1String(name), QString(), QString::fromUtf8(hint), QLatin1String(glyph), QSize(25, 25)});
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

}  // namespace

TCF_PreviewXE::TCF_PreviewXE(QWidget* AOwner) : QDialog(AOwner), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("CF_PreviewXE"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar must be built before the connections below, which use its buttons, NumEdit1 and the
    // zoom list.
    montaBarra();
    layout->addWidget(ToolBar1);

    // Full page puts the painter's origin at the corner of the paper instead of at the printer's
    // margins.
    printer_.setFullPage(true);
    ppViewer1 = new QPrintPreviewWidget(&printer_, this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setViewMode(QPrintPreviewWidget::SinglePageView);
    ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The viewer itself takes no focus; its scrolling keys are handled in NumEdit1KeyDown while
    // the page field has it.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ppViewer1, 1);

    auto* status = new QWidget(this);
    status->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), status);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    statusLayout->addWidget(L_Status);
    layout->addWidget(status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = erp::addMenuItem(*PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    erp::addMenuSeparator(*PopupMenu1, QStringLiteral("N1"));
    Irparapgina1 = erp::addMenuItem(*PopupMenu1, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                    QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = erp::addMenuItem(*PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    erp::addMenuSeparator(*PopupMenu1, QStringLiteral("N3"));
    Sair1 = erp::addMenuItem(*PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    erp::attachContextMenu(*this, *PopupMenu1);

    connect(B_Sair, &QToolButton::clicked, this, erp::guard([this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, erp::guard([this] { B_ImprimeClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, erp::guard([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, erp::guard([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, erp::guard([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, erp::guard([this] { SpeedButton6Click(); }));
    // The activated signal comes when the user picks an entry, even the one already shown, so
    // picking the page width again fits it again after another change.
    connect(AdrockComboBox1, &QComboBox::activated, this, erp::guard([this] { AdrockComboBox1Change(); }));
    // The menu entries click the buttons instead of calling the handlers, so both ways run through
    // the same guarded connection.
    connect(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connect(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    NumEdit1->OnEnter = [this] { erp::guarded([this] { NumEdit1Enter(); }); };
    NumEdit1->OnExit = [this] { erp::guarded([this] { NumEdit1Exit(); }); };
    // The key is passed by reference: NumEdit1KeyDown sets it to 0 when it has used it and leaves
    // it alone otherwise.
    NumEdit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        erp::guarded([&] { NumEdit1KeyDown(key, shift); });
    };

    // The viewer asks for its pages here each time its preview is updated. It paints whatever
    // document_ holds at that moment and does not run the report function again.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        if (painter.isActive())
            erp::report::paintDocument(painter, *printer, document_);
    });
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, [this] { ppViewer1PageChange(); });
    // The preview widget offers no access to its inner view, so the view is looked up among its
    // children. Its scroll bar reports moves that cross into another page, and its resize events
    // reach eventFilter.
    if (auto* view = ppViewer1->findChild<QGraphicsView*>()) {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ppViewer1PageChange(); });
        view->installEventFilter(this);
    }
}

TCF_PreviewXE::~TCF_PreviewXE() = default;

void TCF_PreviewXE::montaBarra()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* strip = new QHBoxLayout(ToolBar1);
    strip->setContentsMargins(2, 2, 2, 2);
    B_Sair = erp::addSpeedButton(*strip, {QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                          QStringLiteral("system-log-out"), QSize(65, 50)});
    B_Imprime = erp::addSpeedButton(*strip, {QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                             QStringLiteral("Imprimir o relatório"), QStringLiteral("document-print"),
                                             QSize(65, 50)});

    auto* Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* paging = new QHBoxLayout(Panel2);
    paging->setContentsMargins(4, 0, 4, 2);
    SpeedButton3 = glyphButton(*paging, "SpeedButton3", "Primeira página", "go-first");
    SpeedButton4 = glyphButton(*paging, "SpeedButton4", "Página anterior", "go-previous");
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->setAlignment(TNumEdit::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    NumEdit1->setFont(bold);
    NumEdit1->setValue(1);
    paging->addWidget(NumEdit1);
    SpeedButton5 = glyphButton(*paging, "SpeedButton5", "Próxima página", "go-next");
    SpeedButton6 = glyphButton(*paging, "SpeedButton6", "Última página", "go-last");
    strip->addWidget(Panel2);

    auto* Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* zoom = new QHBoxLayout(Panel3);
    zoom->setContentsMargins(4, 0, 4, 2);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change recognises the first three entries by these exact texts and reads any
    // other as a number followed by one percent sign. FormShow selects the first entry by its
    // index.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    zoom->addWidget(AdrockComboBox1);
    strip->addWidget(Panel3);
    strip->addStretch(1);
    // The page field is the first control to take the focus when the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
}

void TCF_PreviewXE::Execute(Report report)
{
    report_ = std::move(report);
    Executed = false;
    setWindowState(windowState() | Qt::WindowMaximized);
    erp::showModal(*this);
}

// The report function may be called after this has returned, once the page field gets the focus or
// the timer of showEvent fires, so whatever it refers to must live at least until then.
void TCF_PreviewXE::ShowReport(Report report)
{
    report_ = std::move(report);
    Executed = false;
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
}

// FormShow has to come before the focus change: it clears Executed, and NumEdit1Enter, which the
// focus may trigger at once, renders only while Executed is false. The timer's check then avoids a
// second rendering.
void TCF_PreviewXE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
    // Without a window manager the window may never become active, and the page field never
    // receive the focus: the pages are rendered all the same.
    QTimer::singleShot(0, this, [this] {
        if (!Executed)
            erp::guarded([this] { NumEdit1Enter(); });
    });
}

void TCF_PreviewXE::FormShow()
{
    Executed = false;
    // The viewer starts at the page width already.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

// The order matters. updatePreview makes the viewer request its pages immediately, so document_
// and the page layout must already be those of the new report. Moving to page 1 and to the top
// comes afterwards, when the new pages exist. Without a report function an empty document is
// shown.
void TCF_PreviewXE::render()
{
    document_ = report_ ? report_() : erp::report::Document{};
    printer_.setPageLayout(erp::report::pageLayout(document_.setup));
    ppViewer1->updatePreview();
    goToPage(1);
    // The viewer keeps the point that was in its middle, which after the rendering is the
    // middle of the first page: the report opens at the top of its first page.
    if (QScrollBar* v = verticalBar())
        v->setValue(v->minimum());
    ppViewer1StatusChange();
}

bool TCF_PreviewXE::eventFilter(QObject* watched, QEvent* event)
{
    // Fitting the page width again after a resize (the window maximised once the pages are
    // there, say) keeps the middle of the view: the top of the first page would slide to its
    // bottom, or to the next page. The view's top is put back where it was in the document,
    // once the viewer has fitted the new size.
    if (event->type() == QEvent::Resize && watched == ppViewer1->findChild<QGraphicsView*>() && !topPending_) {
        if (QScrollBar* v = verticalBar()) {
            // Several resizes can arrive before the queued keepTop runs. Only the first records
            // the position, since later ones could measure a view that has already slid.
            topPending_ = true;
            // The bar's maximum is the last position of the view's top, so one view height
            // (pageStep) is added to get the whole length. With a range of 0 to 3000, a pageStep
            // of 1000 and the value at 1000, the length is 4000 and the share 0.25.
            const double length = v->maximum() + v->pageStep() - v->minimum();
            const double top = length > 0 ? (v->value() - v->minimum()) / length : 0.0;
            // Queued, so that the viewer handles this resize and sets its new scroll range first.
            // The event itself is passed on, not swallowed.
            QMetaObject::invokeMethod(this, [this, top] { keepTop(top); }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Turns the share back into a position in the new range: 0.25 of a length that has grown to 8000
// gives 2000. The flag is cleared before the early return, otherwise later resizes would be
// ignored.
void TCF_PreviewXE::keepTop(double top)
{
    topPending_ = false;
    QScrollBar* v = verticalBar();
    if (!v)
        return;
    const double length = v->maximum() + v->pageStep() - v->minimum();
    v->setValue(v->minimum() + int(std::lround(top * length)));
    // Called directly because the bar sends no signal when its value stays the same.
    ppViewer1PageChange();
}

void TCF_PreviewXE::NumEdit1Enter()
{
    if (Executed)
        return;
    // Set before rendering, so that entering the field again meanwhile does not start a second
    // run, and so that the status line written by render already shows page numbers. A report
    // function that throws is not tried again until the next showing.
    Executed = true;
    render();
}

void TCF_PreviewXE::NumEdit1Exit()
{
    // Formatting without decimals rounds to a whole page, where a plain cast would cut off: 2.6
    // becomes 3.
    const int page = int(QString::number(NumEdit1->Value(), 'f', 0).toLongLong());
    goToPage(page);
}

int TCF_PreviewXE::pageCount() const
{
    return ppViewer1->pageCount();
}

// Counts from 1, which the paging buttons and scrollWithinPage rely on.
int TCF_PreviewXE::currentPage() const
{
    return ppViewer1->currentPage();
}

// Null when the viewer has no inner view; callers check for it.
QScrollBar* TCF_PreviewXE::verticalBar() const
{
    auto* view = ppViewer1->findChild<QGraphicsView*>();
    return view ? view->verticalScrollBar() : nullptr;
}

QScrollBar* TCF_PreviewXE::horizontalBar() const
{
    auto* view = ppViewer1->findChild<QGraphicsView*>();
    return view ? view->horizontalScrollBar() : nullptr;
}

void TCF_PreviewXE::goToPage(int page)
{
    // A page outside the document is the viewer's to judge: it stays where it is.
    ppViewer1->setCurrentPage(page);
    // A refused page moves nothing and so sends no signal. This call puts the real page number
    // back in the field, for instance after 99 was typed for a report of 5 pages.
    ppViewer1PageChange();
}

void TCF_PreviewXE::scrollWithinPage(bool toBottom)
{
    QScrollBar* v = verticalBar();
    const int count = pageCount();
    if (!v || count <= 0)
        return;
    // Each page takes an equal share of the scroll range.
    const int page = currentPage();
    const double share = double(v->maximum() + v->pageStep() - v->minimum()) / count;
    const double top = v->minimum() + share * (page - 1);
    // With 4 pages, a range of 0 to 7000 and a pageStep of 1000, each share is 2000; on page 2 the
    // top is 2000 and the bottom 2000 + 2000 - 1000 = 3000.
    v->setValue(int(toBottom ? top + share - v->pageStep() : top));
    // When a page is shorter than the view, its bottom position lies above its top and may show
    // the page before. The view then goes to the top of the page it started from.
    if (currentPage() != page)
        v->setValue(int(top));
}

void TCF_PreviewXE::SpeedButton3Click()
{
    goToPage(1);
}

// On the first page this asks for page 0, which the viewer ignores; the next-page button likewise
// relies on that at the last page.
void TCF_PreviewXE::SpeedButton4Click()
{
    goToPage(currentPage() - 1);
}

void TCF_PreviewXE::SpeedButton5Click()
{
    goToPage(currentPage() + 1);
}

void TCF_PreviewXE::SpeedButton6Click()
{
    goToPage(pageCount());
}

// Runs at each scroll step, so the field is written only when the number differs and is left
// untouched while the view moves within one page.
void TCF_PreviewXE::ppViewer1PageChange()
{
    if (int(NumEdit1->Value()) != currentPage())
        NumEdit1->setValue(currentPage());
    ppViewer1StatusChange();
}

void TCF_PreviewXE::ppViewer1StatusChange()
{
    L_Status->setText(Executed ? QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount())
                               : QStringLiteral("..."));
}

void TCF_PreviewXE::AdrockComboBox1Change()
{
    const QString zoom = AdrockComboBox1->currentText();
    if (zoom == QLatin1String("Largura da Página")) {
        ppViewer1->fitToWidth();
    } else if (zoom == QLatin1String("Página Inteira")) {
        ppViewer1->fitInView();
    } else if (zoom == QLatin1String("Tamanho Normal")) {
        ppViewer1->setZoomFactor(1.0);
    } else {
        // Drops the percent sign and scales: "75%" becomes 75 and then a factor of 0.75.
        QString percent = zoom;
        percent.chop(1);
        ppViewer1->setZoomFactor(percent.toDouble() / 100.0);
    }
    // Gives the focus back to the page field, so that the scrolling keys work again right after a
    // zoom.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_PreviewXE::NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar* v = verticalBar();
    QScrollBar* h = horizontalBar();
    if (!v || !h)
        return;
    // Masks out the other modifiers, such as the one Qt sets for keypad keys, so Ctrl+End on the
    // keypad counts too. Ctrl with Shift or Alt does not count and stays within the page.
    const bool ctrlOnly = (Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does what leaving the field does, but the focus stays there.
        NumEdit1Exit();
        break;
    // The viewer scrolls through the pages one under the other: its very top is the first
    // page's and its very bottom the last page's, where Page Up and Page Down stay.
    case Qt::Key_PageUp:
        // No range check is needed here or below, as a scroll bar limits its value to its own
        // range. With a single step of 20, the move is 200.
        v->setValue(v->value() - kPageSteps * v->singleStep());
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + kPageSteps * v->singleStep());
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            SpeedButton6Click();
        else
            scrollWithinPage(true);
        break;
    case Qt::Key_Home:
        if (ctrlOnly)
            SpeedButton3Click();
        else
            scrollWithinPage(false);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        return;  // the numeric field's own filter sees it
    }
    Key = 0;
}

void TCF_PreviewXE::B_ImprimeClick()
{
    // The pages and the paper setup both come from document_, so they are rendered first if that
    // has not happened yet.
    if (!Executed)
        NumEdit1Enter();
    // A printer of its own, so that choices made in the dialog do not change printer_, on which
    // the preview is painted. The report's layout is set before the dialog opens, so the dialog
    // starts from it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(erp::report::pageLayout(document_.setup));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (erp::showModal(dialog) != QDialog::Accepted)
        return;
    erp::report::printDocument(document_, printer);
    // Reached only after an accepted dialog and once printDocument has returned; cancelling or an
    // exception leaves OnPrint uncalled.
    if (OnPrint)
        OnPrint();
}

void TCF_PreviewXE::B_SairClick()
{
    close();
}
