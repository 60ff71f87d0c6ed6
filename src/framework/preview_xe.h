#pragma once
// TCF_PreviewXE: a report on screen before (or instead of) printing. The viewer shows the
// report layer's pages, one at a time, with paging buttons, a page-number field (TNumEdit), a
// zoom list, printing through the print dialog, a popup menu with short cuts and keyboard
// scrolling from the page field. The pages are rendered once per showing, when the page field
// first takes the focus.
//
// The report is a function that renders the pages; the caller may also want to know when they
// were printed (OnPrint), since printing a purchase order marks it as sent.

#include "platform/report/report_page.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrintPreviewWidget;
class QScrollBar;
class QToolButton;
class TNumEdit;

class TCF_PreviewXE : public QDialog {
    Q_OBJECT
public:
    using Report = std::function<erp::report::Document()>;

    explicit TCF_PreviewXE(QWidget* AOwner = nullptr);
    ~TCF_PreviewXE() override;

    // Shows the window modally over the report; returns when the user has closed it.
    void Execute(Report report);
    // Shows the window over the report and returns at once (the window stays open).
    void ShowReport(Report report);

    std::function<void()> OnPrint;

    QWidget* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QPrintPreviewWidget* ppViewer1 = nullptr;
    QLabel* L_Status = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Sair1 = nullptr;

    // The report has been rendered into the viewer during this showing.
    bool Executed = false;

    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();

    // The rendered pages (empty before the first rendering).
    const erp::report::Document& document() const { return document_; }
    int pageCount() const;
    int currentPage() const;
    // The viewer's scroll bars, as the keyboard moves them.
    QScrollBar* verticalBar() const;
    QScrollBar* horizontalBar() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaBarra();
    void render();
    void goToPage(int page);
    // Home and End: the top or the bottom of the current page.
    void scrollWithinPage(bool toBottom);
    // After a resize: the view's top at the same place in the document, top being its share
    // of the whole scroll length (0: the top of the first page).
    void keepTop(double top);

    Report report_;
    erp::report::Document document_;
    QPrinter printer_;
    bool topPending_ = false;  // a resize's keepTop is on its way
};
