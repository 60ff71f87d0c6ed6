#pragma once
// TCF_DetailGridXE: the base of every editor window. An editor does not own the rows it edits:
// its caller hands it a query (the edited query, remembered as MainTable) through NovoRegistro,
// AlteraRegistro, ExcluiRegistro or ConsultaRegistro, and the editor's data-aware controls are
// bound to the caller's data source. The base fixes the record flow (new, change, delete, save,
// cancel), the transaction around each save, the user's rights read from the ERP's package, the
// read-only mode of a user who may not change rows, the save question on close, the rule that
// the focused field is applied and validated before a save, and the Enter key.
//
// After every modal showing the edited query is left neither inserting nor editing.

#include "global_form.h"
#include "saved_objects.h"

#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace erp {
class Query;
}

// What the close handler decides (the toolkit's close actions).
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TCF_DetailGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;

    explicit TCF_DetailGridXE(QWidget* AOwner = nullptr);
    ~TCF_DetailGridXE() override;

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QWidget* Template_Separator2 = nullptr;
    QToolButton* B_Sair = nullptr;

    QMenu* Detail_PopupMenu = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;
    QMenu* Child_PopupMenu = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;

    // The edited query of the current entry operation (the caller's; not owned).
    erp::Query* MainTable = nullptr;
    // Receives the focus when the window is shown; descendants set it before FormShow runs.
    QWidget* FirstTabField = nullptr;
    // The user's rights as the last permission query read them: true = not allowed.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Read-only mode is to be entered at the window's next activation.
    bool SaveObjectsNow = false;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;

    // The window's show handler (FormShow unless a descendant replaces it); read-only mode
    // takes it away while it lasts.
    TNotifyEvent OnShow;
    // The window's close handler; none by default (the window closes without asking). A
    // descendant that wants the save question attaches FormClose.
    TCloseEvent OnClose;

    // Entry operations: the caller's query, edited in place; the window is shown modally.
    void NovoRegistro(erp::Query& MTable);
    void AlteraRegistro(erp::Query& MTable);
    // Retorno: the answer assumed when not asking (6 = yes).
    void ExcluiRegistro(erp::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(erp::Query& MTable);

    void Novo();
    void Altera();
    // Posts, applies every pending change of MainTable and commits, in a transaction of its
    // own or in the connection's open one. On failure: rolled back, the row back in edit with
    // the user's entries, the error raised.
    void Grava();
    void Cancela();
    // Applies and validates the focused field before a save (its exit handler runs once).
    void ExecutaOnExit();

    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender);
    void Grava1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

    virtual void FormShow(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormActivate(QObject* Sender);

    // Orders a plain grid's query by the clicked column: the column is named by its grid's
    // query and its field.
    static void CliqueTitulo(erp::Query& query, const QString& fieldName);

protected:
    void FormCreate(QObject* Sender);

    // What a save or a deletion stores in its transaction after MainTable's rows: they and it
    // are committed together or not at all (a window that keeps a figure of its owner's in step
    // with its rows).
    virtual void gravaNaMesmaTransacao() {}
    // After that transaction ended: committed (gravado) or rolled back.
    virtual void transacaoEncerrada(bool /*gravado*/) {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void lePermissoes();
    // Gives back what read-only mode saved and forgets it.
    void restauraObjetos();
    void salvaObjetos();
    // Shows the window modally; afterwards the edited row is never left inserting or editing.
    void showEditor();
    erp::Query& mainTable() const;

    // A save failed because the database connection was lost: the typed work exists only in the
    // window, so leaving it asks as FormClose does, whichever close handler the window has.
    bool naoGravadoPorConexaoPerdida_ = false;
};
