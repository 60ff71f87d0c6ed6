/*
 * Builds the tool bar, popup menu, queries and print helper that a browser window starts with, and
 * keeps the commands' enabled states matched to the rows of MainTable. The constructor creates
 * these objects but opens neither query. Once a descendant opens MainTable, its open, post and
 * delete callbacks run virtual handlers, which call AtualizaBotoes. That method sets the buttons
 * first and then copies their state to the menu items, so the buttons are the source of truth. Of
 * the tool bar commands, closing is the one connected here.
 */
#include "entry_grid.h"

#include "grid_printer.h"
#include "module/helper_query.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// The texts come in as UTF-8 bytes because some hints hold accented letters, such as "relatório";
// fromUtf8 decodes them independently of the system's code page.
QToolButton* speedButton(QBoxLayout& strip, const char* name, const char* caption, const char* hint,
                         const char* glyph)
{
    return erp::addSpeedButton(strip, {QString::fromUtf8(name), QString::fromUtf8(caption),
                                       QString::fromUtf8(hint), QString::fromUtf8(glyph)});
}

}  // namespace

TCF_EntryGridXE::TCF_EntryGridXE(QWidget* AOwner) : TCF_Global_FormXE(AOwner)
{
    // Replaces the name the base constructor has just set. The stored window layout goes by object
    // name, so a descendant that sets its own name also gets its own stored place.
    setObjectName(QStringLiteral("CF_EntryGridXE"));
    setWindowTitle(QStringLiteral("CF_EntryGridXE"));
    setClientSize(852, 466);

    // Buttons and separators appear from left to right in the order they are added, so moving a
    // call moves the button.
    QBoxLayout& strip = toolBarLayout();
    btnNovo = speedButton(strip, "btnNovo", "&Novo", "Cria um novo registro", "document-new");
    btnAltera = speedButton(strip, "btnAltera", "&Altera", "Altera o registro corrente", "document-properties");
    btnExclui = speedButton(strip, "btnExclui", "&Exclui", "Exclui o registro corrente", "edit-delete");
    Template_Separator2 = erp::addSeparator(strip, QStringLiteral("Template_Separator2"), 8);
    btnLocaliza = speedButton(strip, "btnLocaliza", "&Localiza", "Localiza um registro", "edit-find");
    btnPesquisa = speedButton(strip, "btnPesquisa", "&Pesquisa", "Localiza um registro", "system-search");
    btnPesquisa->setVisible(false);
    btnFiltro = speedButton(strip, "btnFiltro", "&Filtro", "Filtra os dados", "edit-find-replace");
    btnImprime = speedButton(strip, "btnImprime", "&Imprime", "Imprime relatório de conferência",
                             "document-print");
    Template_Separator3 = erp::addSeparator(strip, QStringLiteral("Template_Separator3"), 8);
    btnSair = speedButton(strip, "btnSair", "&Sair", "Fechar a janela", "system-log-out");
    connect(btnSair, &QToolButton::clicked, this, erp::guard([this] { btnSairClick(btnSair); }));

    // The parent is the panel around ToolBar1, not ToolBar1 itself, because the button goes into
    // the outer row. ToolBar1 takes that row's spare width, which pushes this button to the right
    // end.
    cxButton1 = new QToolButton(ToolBar1->parentWidget());
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAutoRaise(true);
    cxButton1->setFocusPolicy(Qt::NoFocus);
    cxButton1->setFixedSize(38, 29);
    cxButton1->setIcon(erp::glyphIcon(QStringLiteral("view-refresh")));
    cxButton1->setVisible(false);
    toolBarRow().addWidget(cxButton1, 0, Qt::AlignVCenter);

    MainTable = new erp::Query(&erp::mainConnection(), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // Editors apply the browser's changes in their own save: they stay pending until then.
    MainTable->setCachedUpdates(true);
    // The lambdas call virtual methods, so a descendant's override runs. AtualizaBotoes
    // dereferences buttons and menu items alike, so MainTable must not be opened before the menu
    // below is built.
    MainTable->afterOpen = [this](erp::Query& q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](erp::Query& q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](erp::Query& q) { MainTableAfterDelete(q); };
    dsMainTable = new erp::DataSource(this);
    dsMainTable->setObjectName(QStringLiteral("dsMainTable"));

    qryEmpresa = new erp::Query(&erp::mainConnection(), this);
    qryEmpresa->setObjectName(QStringLiteral("qryEmpresa"));
    // Sets the text without opening the query, which leaves a descendant free to replace it first.
    qryEmpresa->setSql(defaultEmpresaSql());
    dsEmpresa = new erp::DataSource(qryEmpresa, this);
    dsEmpresa->setObjectName(QStringLiteral("dsEmpresa"));

    PrintGrid = new TGridPrinter(this);
    PrintGrid->setObjectName(QStringLiteral("PrintGrid"));

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    QMenu& menu = *Main_PopupMenu;
    Novo1 = erp::addMenuItem(menu, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = erp::addMenuItem(menu, QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                               QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = erp::addMenuItem(menu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N3 = erp::addMenuSeparator(menu, QStringLiteral("N3"));
    Localizar = erp::addMenuItem(menu, QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_F9));
    LimparFiltro = erp::addMenuItem(menu, QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"),
                                    QKeySequence(Qt::Key_F10));
    N1 = erp::addMenuSeparator(menu, QStringLiteral("N1"));
    Imprime1 = erp::addMenuItem(menu, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = erp::addMenuSeparator(menu, QStringLiteral("N2"));
    Sair1 = erp::addMenuItem(menu, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));

    // Comes last because it hides menu items created just above. It is not virtual, so this
    // class's own version runs here, even for a descendant.
    FormCreate(this);
}

// MainTable is a child of the window: it is still alive in this body and is deleted later, by the
// QWidget destructor. Without the resets, a callback fired then would reach a window already
// partly destroyed.
TCF_EntryGridXE::~TCF_EntryGridXE()
{
    // The handlers call into this window: none may run while the members go.
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
}

// In the result, razao_social is a display text with the code in front, while
// desc_empresa_faturamento holds the bare name. The '09' mask pads to two digits and keeps a place
// for the sign, so code 7 gives "( 07) " before the name. Companies for which permissao_empresa
// does not return 1 are left out.
QStringList TCF_EntryGridXE::defaultEmpresaSql()
{
    return {
        QStringLiteral("SELECT codigo_empresa,"),
        QStringLiteral("       uf,"),
        QStringLiteral("       '(' || TO_CHAR(codigo_empresa, '09') || ') ' || razao_social razao_social,"),
        QStringLiteral("       razao_social desc_empresa_faturamento,"),
        QStringLiteral("       nome_fantasia"),
        QStringLiteral("  FROM taura_fis.empresa"),
        QStringLiteral(" WHERE taura.permissao_empresa(codigo_empresa) = 1"),
        QStringLiteral(" ORDER BY razao_social"),
    };
}

void TCF_EntryGridXE::FormCreate(QObject*)
{
    Localizar->setVisible(false);
    LimparFiltro->setVisible(false);
}

void TCF_EntryGridXE::MainTableAfterOpen(erp::Query&)
{
    AtualizaBotoes();
}

void TCF_EntryGridXE::MainTableAfterPost(erp::Query&)
{
    AtualizaBotoes();
}

// Deleting the last row makes the query empty, and the refresh then disables the change, delete
// and print commands.
void TCF_EntryGridXE::MainTableAfterDelete(erp::Query&)
{
    AtualizaBotoes();
}

// Can be called again at any time after construction, for instance when a descendant has changed
// notInsert.
void TCF_EntryGridXE::AtualizaBotoes()
{
    btnNovo->setEnabled(!notInsert);
    // A hidden button keeps whatever state it had.
    if (!MainTable->isEmpty()) {
        // isVisibleTo asks whether the button would show if the window did. isVisible would be
        // false for every button while the window is still closed, and a query opened before
        // showing would then update nothing.
        if (btnAltera->isVisibleTo(this))
            btnAltera->setEnabled(true);
        if (btnExclui->isVisibleTo(this) && !notDelete)
            btnExclui->setEnabled(true);
        if (btnImprime->isVisibleTo(this))
            btnImprime->setEnabled(true);
    } else {
        for (QToolButton* button : {btnAltera, btnExclui, btnImprime}) {
            if (button->isVisibleTo(this))
                button->setEnabled(false);
        }
    }
    // Copied last, after the buttons are settled. With an empty query and visible buttons,
    // Altera1, Exclui1 and Imprime1 go grey while Novo1 still follows notInsert.
    Novo1->setEnabled(btnNovo->isEnabled());
    Altera1->setEnabled(btnAltera->isEnabled());
    Exclui1->setEnabled(btnExclui->isEnabled());
    Imprime1->setEnabled(btnImprime->isEnabled());
}

// Closing hides the window, and the base's hideEvent then stores its layout.
void TCF_EntryGridXE::btnSairClick(QObject*)
{
    close();
}
