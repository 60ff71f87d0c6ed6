#pragma once
// TCF_EntryGridXE: the base of the browser windows. It lists the rows of one main query and
// offers a tool bar to create, change, delete, locate, filter and print them. The base owns the
// tool bar, the main query (cached updates: changes stay pending until an editor applies them)
// with its data source, the company list, the grid printer, the rule that keeps the buttons'
// enabled states in step with the main query (AtualizaBotoes), and closing. The descendant
// supplies the main query's text, the grid and the actions behind the buttons.

#include "global_form.h"

class QAction;
class QMenu;
class QToolButton;
class TGridPrinter;

namespace erp {
class DataSource;
class Query;
}  // namespace erp

class TCF_EntryGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_EntryGridXE(QWidget* AOwner = nullptr);
    ~TCF_EntryGridXE() override;

    QToolButton* btnNovo = nullptr;
    QToolButton* btnAltera = nullptr;
    QToolButton* btnExclui = nullptr;
    QWidget* Template_Separator2 = nullptr;
    QToolButton* btnLocaliza = nullptr;
    QToolButton* btnPesquisa = nullptr;
    QToolButton* btnFiltro = nullptr;
    QToolButton* btnImprime = nullptr;
    QWidget* Template_Separator3 = nullptr;
    QToolButton* btnSair = nullptr;
    QToolButton* cxButton1 = nullptr;

    erp::Query* MainTable = nullptr;
    erp::DataSource* dsMainTable = nullptr;
    erp::Query* qryEmpresa = nullptr;
    erp::DataSource* dsEmpresa = nullptr;
    TGridPrinter* PrintGrid = nullptr;

    QMenu* Main_PopupMenu = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Altera1 = nullptr;
    QAction* Exclui1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Localizar = nullptr;
    QAction* LimparFiltro = nullptr;
    QAction* N1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Sair1 = nullptr;

    // Rights a descendant sets before the main query opens; notUpdate is carried, not consulted.
    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;

    // Enables the buttons (and their menu items) that the main query's rows allow.
    void AtualizaBotoes();

    // A descendant that handles these itself calls the base's handler first.
    virtual void MainTableAfterOpen(erp::Query& DataSet);
    virtual void MainTableAfterPost(erp::Query& DataSet);
    virtual void MainTableAfterDelete(erp::Query& DataSet);

    void btnSairClick(QObject* Sender);

    // The company list's text in the base (a descendant may replace it).
    static QStringList defaultEmpresaSql();

protected:
    void FormCreate(QObject* Sender);
};
