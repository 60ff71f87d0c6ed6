#pragma once
// PesquisaGlobal: the module's shared lookup dialog. A caller hands it a complete query; the
// dialog lists the rows, lets the user narrow them by a search on any column (operator and letter
// case option) and order them by a title click, and returns one column of the chosen row, or null
// when the user cancels. A search that leaves exactly one row returns it at once.
//
// Keys: Enter in the search field searches, Up and Down there go into the rows found, Enter in
// the list picks its current row; typing in an empty list goes on in the search field.
//
// TF_PesquisaGlobalXE and TF_PesquisaGlobal7 are this one implementation under two class names
// (see pesquisa_global_xe.h and pesquisa_global_7.h).
//
// Between calls the dialog keeps the search text, the case option and the query text of the last
// call; each call rebuilds the query text, so it starts without a search and without an ordering.
// The query reads its rows on demand, kRowSet at a time as the list scrolls, so a long list
// opens as fast as a short one; the status line counts the whole result with a statement of its
// own, built from the same lines and values, so it counts what the list would hold.

#include "lookup_statement.h"
#include "platform/core/variant.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/window_layout.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace erp::lookup {

class LookupGridModel;

class PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    // Rows the query reads at a time: more than the list shows at once.
    static constexpr int kRowSet = 100;

    ~PesquisaGlobal() override;

    // Components, named as on the window.
    QWidget* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    QWidget* Panel1 = nullptr;  // the search panel
    QComboBox* ComboBox1 = nullptr;  // column to search
    QComboBox* ComboBox2 = nullptr;  // operator
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* StatusBar1 = nullptr;  // how many rows the whole result holds; says so when none
    QMenu* PopupMenu1 = nullptr;  // window and grid
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // search field
    QAction* Localizar1 = nullptr;

    // Runs on the session's main connection; the module assigns it (see lookup_dialogs.h).
    Query query;
    DataSource DataSource1;

    // Event handlers, each run inside the event guard when the user triggers it.
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();
    void Word_SearchChange();
    void FormShow();
    void cdsMainAfterOpen();

protected:
    explicit PesquisaGlobal(QWidget* owner);

    // The calling contract shared by both classes. ResultField, DefaultField and DefaultOperator
    // count from 1. Raises the database's error (before anything is shown) when the query fails,
    // and Error when ResultField is not a column of the result.
    Variant openLookup(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                       bool wordSearch, const QString& OrderField);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildSearchPanel();
    void buildGrid();
    void buildMenus();
    CaseOption caseOption() const;
    // Opens the query again with its current text; the list shows the first row.
    void reopen();
    void fitColumns();
    // Rows of the whole result, read or not.
    int countRows();
    // The list shows the query's current row after a move of the query itself.
    void showCurrentRow();
    // Up or Down in the search field: the focus goes to the list, on its current row; false
    // when the list is empty.
    bool enterList();

    LookupGridModel* model_ = nullptr;
    bool searchPanelInUse_ = false;
    int total_ = 0;  // rows of the whole result at the last opening
    // The dialog's place and size as its user left them. Not its columns: one dialog lists
    // whatever its callers ask, each opening fitting the columns to what it lists.
    WindowLayout layout_{*this};
};

}  // namespace erp::lookup
