/*
 * Runs a modal lookup: a caller's SQL is wrapped into a statement whose search and ordering can be
 * replaced, its rows are listed in a grid, and one column of the chosen row is returned.
 * openLookup opens the query, sets up the search panel and blocks in showModal; searching and
 * title clicks rewrite lines of the same statement and open it again. Each open ends in
 * cdsMainAfterOpen, which refits the grid and refreshes total_, the count that later decides
 * whether a search accepts its single match or moves the focus. Grid and query keep one current
 * row between them, the grid counting from 0 and recNo from 1. Menu items and keys act by clicking
 * the tool bar buttons, so a disabled button also stops its menu item and key.
 */
#include "pesquisa_global.h"

#include "lookup_grid_model.h"
#include "platform/core/errors.h"
#include "platform/core/number_format.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/grid_export.h"
#include "platform/widgets/modal_service.h"
#include "platform/widgets/speed_buttons.h"
#include "platform/widgets/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace erp::lookup {
namespace {

// The hourglass while the database works; the normal cursor comes back also after an error.
bool isRowId(const QString& name)
{
    // Matched in any letter case. Such a column is hidden in the grid and left out of the search
    // columns, but it stays a field of the query, so it still counts in column numbers and can be
    // the result column.
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

bool isEnterKey(const QKeyEvent& key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both must count.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Up or Down alone (the keypad's too): from the search field into the rows found.
bool isArrowIntoList(const QKeyEvent& key)
{
    // The keypad flag is masked out before the comparison, so keypad arrows pass while Shift+Down
    // or Ctrl+Down stay with the search field.
    return (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up)
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A key that writes or erases text, without Ctrl or Alt.
bool isTyping(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.key() == Qt::Key_Backspace)
        return true;
    const QString text = key.text();
    // Enter and Escape carry control characters as their text, which isPrint rejects, so they are
    // not taken for typing; a space is.
    return !text.isEmpty() && text.at(0).isPrint();
}

constexpr int kClientWidth = 506;
constexpr int kClientHeight = 360;
constexpr int kSearchPanelHeight = 54;
constexpr int kMaxInitialColumnWidth = 300;  // pixels; wider texts stay reachable by resizing

}  // namespace

PesquisaGlobal::PesquisaGlobal(QWidget* owner) : QDialog(owner), DataSource1(&query)
{
    query.setObjectName(QStringLiteral("query"));
    // Rows arrive in sets of kRowSet, so recordCount() is only the number read so far. Code that
    // needs the size of the whole result must use total_ instead.
    query.setFetchMode(Query::FetchMode::OnDemand, kRowSet);
    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    buildSearchPanel();
    buildGrid();
    buildMenus();
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(StatusBar1);

    // Hooked up last, because the handler uses the grid, the model and the status bar built above.
    query.afterOpen = [this](Query&) { cdsMainAfterOpen(); };
}

PesquisaGlobal::~PesquisaGlobal()
{
    // The handler captures this and touches the widgets, so it is detached before the members
    // start to be destroyed.
    query.afterOpen = nullptr;
}

void PesquisaGlobal::buildToolBar()
{
    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto* toolBar = new QHBoxLayout(Panel_ToolBar);
    toolBar->setObjectName(QStringLiteral("ToolBar2"));
    toolBar->setContentsMargins(4, 2, 4, 2);
    toolBar->setSpacing(1);
    B_OK = addSpeedButton(*toolBar, {QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                                     QStringLiteral("go-jump"), QSize(65, 40)});
    B_Cancela = addSpeedButton(*toolBar, {QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                          QString(), QStringLiteral("process-stop"), QSize(65, 40)});
    B_Localiza = addSpeedButton(*toolBar, {QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                           QStringLiteral("Localiza um registro"),
                                           QStringLiteral("edit-find"), QSize(65, 40)});
    B_Tabela = addSpeedButton(*toolBar, {QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"),
                                         QString(), QStringLiteral("x-office-spreadsheet"), QSize(65, 40)});
    toolBar->addStretch(1);
    // Word_SearchChange enables the button once the search field holds text.
    B_Localiza->setEnabled(false);
    B_Tabela->hide();

    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(); }));
}

void PesquisaGlobal::buildSearchPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kSearchPanelHeight);
    auto* rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(3);

    auto* fields = new QHBoxLayout();
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(14);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(searchOperators());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // With this policy the field asks for a menu by signal, so PopupMenu2 appears in place of the
    // line edit's standard menu.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees Enter and the arrows before the line edit does; see eventFilter.
    Word_Search->installEventFilter(this);
    fields->addWidget(ComboBox1);
    fields->addWidget(ComboBox2);
    fields->addWidget(Word_Search, 1);
    rows->addLayout(fields);

    auto* options = new QHBoxLayout();
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    options->addWidget(RadioMaiuscula);
    options->addWidget(RadioMinuscula);
    options->addWidget(RadioIdentico);
    options->addStretch(1);
    rows->addLayout(options);

    connect(Word_Search, &QLineEdit::textChanged, this, guard([this] { Word_SearchChange(); }));
}

void PesquisaGlobal::buildGrid()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new LookupGridModel(DataSource1, DBGrid1);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter goes on the view itself, which receives the key events, and not on its viewport.
    DBGrid1->installEventFilter(this);

    QHeaderView* titles = DBGrid1->horizontalHeader();
    // sectionClicked is emitted only for clickable sections, and ordering by title depends on it.
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSortIndicatorShown(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setMouseTracking(true);  // hot-tracked titles

    QHeaderView* indicator = DBGrid1->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);

    // The number passed is the logical section, which equals the query's field index; hidden ROWID
    // columns are counted too.
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([&] { DBGrid1TitleClick(column); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, guard([this] { DBGrid1DblClick(); }));
    // Moves the query to the row chosen in the grid: grid row 4 becomes recNo 5. The comparison
    // with recNo ends the round trip, since a move of the query comes back through showCurrentRow,
    // which finds the grid already on that row and does nothing.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && query.active() && current.row() + 1 != query.recNo())
                    guarded([&] { query.setRecNo(current.row() + 1); });
            });
    // The other direction: when the query moves by itself, the grid's current row follows.
    connect(&DataSource1, &DataSource::dataSetScrolled, this, [this] { showCurrentRow(); });
}

void PesquisaGlobal::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(*PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                             QKeySequence(Qt::Key_F3));
    N1 = addMenuSeparator(*PopupMenu1, QStringLiteral("N1"));
    OK1 = addMenuItem(*PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuItem(*PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                           QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(*PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                             QKeySequence(Qt::Key_Return));

    // The short cuts are shown in the menus; the keys themselves are routed by keyPressEvent and
    // the search field's filter, because Enter means "search" in the search field and "OK"
    // everywhere else, which window-wide short cuts cannot express.
    for (QAction* action : {Pesquisar1, OK1, Cancela1, Localizar1})
        action->setShortcutContext(Qt::WidgetShortcut);

    connect(Pesquisar1, &QAction::triggered, this, guard([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, guard([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, guard([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, guard([this] { Localizar1Click(); }));

    setContextMenuPolicy(Qt::CustomContextMenu);
    const auto popup = [](QMenu* menu, QWidget* widget) {
        return [menu, widget](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popup(PopupMenu1, this));
    // The list's menu also exports the rows found.
    const MenuEntries listEntries = exportEntry(*DBGrid1, [this] { return &query; }, [this] {
        return visibleSheetColumns(*DBGrid1, [this](int column) -> std::optional<SheetColumn> {
            const Field& field = query.field(column);
            return sheetColumnFor(field, field.displayLabel());
        });
    });
    // listEntries is captured by value because the local goes out of scope when buildMenus
    // returns. The position of a scroll area's menu request is relative to its viewport, so the
    // viewport does the mapping to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this, listEntries](const QPoint& at) {
        popupWithEntries(*DBGrid1, PopupMenu1, listEntries, DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(Word_Search, &QWidget::customContextMenuRequested, this, popup(PopupMenu2, Word_Search));
}

// ResultField, DefaultField and DefaultOperator count from 1. The call blocks until the dialog
// closes and returns an empty Variant when it is cancelled or there is no row to take.
Variant PesquisaGlobal::openLookup(const QString& SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, bool wordSearch, const QString& OrderField)
{
    query.close();
    // Closes the query on every way out, including the Error below and a failing open. The
    // returned value is built before this guard runs, so closing does not affect it.
    const auto closeAtEnd = qScopeGuard([this] { query.close(); });
    query.setSql(openStatement(SQL, OrderField));
    query.open();
    // The check has to wait for the open, because the field count is known only then. With three
    // columns, 1 to 3 pass, while 0 and 4 raise the error.
    if (ResultField < 1 || ResultField > query.fieldCount())
        throw Error(QStringLiteral("Pesquisa: a coluna de resultado %1 não existe na consulta").arg(ResultField));

    // The same dialog serves call after call, so both branches set every item; anything left out
    // of one would keep its state from the previous call.
    if (wordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(query.fieldNames());
        // A DefaultField of 0 gives index -1, which leaves no column selected; B_LocalizaClick
        // then aborts until the user picks one.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // ROWID is never offered; removing it may leave nothing selected, as when it was the
        // default column.
        const int selected = ComboBox1->currentIndex();
        // Runs from the end so that a removal does not shift items still to be checked. With
        // ROWID, Código, Nome and DefaultField 2, index 1 is selected first; once ROWID goes,
        // Código is at index 0 and remains the current item. From here on combo indexes no longer
        // match field indexes, which is why the search takes the column by its text.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (isRowId(ComboBox1->itemText(i)))
                ComboBox1->removeItem(i);
        // selected was taken before the removal, so it is still a valid field index. If ROWID was
        // the default, the combo box may have moved on to a neighbouring column, and that unasked
        // choice is cleared.
        if (selected >= 0 && isRowId(query.field(selected).name()))
            ComboBox1->setCurrentIndex(-1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Must be set before showModal, because FormShow reads it to choose the first focus and
        // eventFilter to decide where typing goes.
        searchPanelInUse_ = true;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        searchPanelInUse_ = false;
    }

    const int modalResult = showModal(*this);
    // Accepting is not enough: OK can also be pressed on an empty list, which has no current row
    // to read.
    if (modalResult != QDialog::Accepted || !query.active() || query.isEmpty())
        return Variant();
    return query.field(ResultField - 1).value();
}

void PesquisaGlobal::showEvent(QShowEvent* event)
{
    layout_.restore();
    QDialog::showEvent(event);
    guarded([this] { FormShow(); });
}

void PesquisaGlobal::hideEvent(QHideEvent* event)
{
    // Spontaneous hide events come from the window system, such as minimising. The layout is saved
    // only when the program itself hides the dialog.
    if (!event->spontaneous())
        layout_.save();
    QDialog::hideEvent(event);
}

void PesquisaGlobal::FormShow()
{
    if (searchPanelInUse_) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        // The search text is not cleared between calls, so it is selected and the first character
        // typed replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

// Runs after each open: the first one, a search and a change of ordering. It brings the column
// visibility, widths, current row, total_ and status text in line with the new result.
void PesquisaGlobal::cdsMainAfterOpen()
{
    // Sets the state of every column, not just the ROWID ones, so that a column hidden for an
    // earlier query is shown again when this one has another field there.
    for (int i = 0; i < query.fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, isRowId(query.field(i).name()));
    fitColumns();
    if (!query.isEmpty())
        DBGrid1->setCurrentIndex(model_->index(query.recNo() - 1, 0));
    // Until the count answers, the rows read are all the dialog knows of.
    total_ = query.recordCount();
    // The extra statement runs only when rows remain unread. With 200 rows read out of 5000,
    // total_ goes from 200 to 5000; should the count fail, it stays at the rows read.
    if (!query.fetchedAll())
        total_ = countRows();
    // An empty list after a search says so, instead of looking like a list still to come.
    StatusBar1->setText(total_ == 0 ? QStringLiteral("Nenhum registro encontrado.")
                                    : countText(total_, QStringLiteral("registro"), QStringLiteral("registros")));
}

// Counts with a separate Query on the same connection, so the listed query keeps its rows and
// position. It builds on the current statement, search included, and therefore gives the number of
// matches.
int PesquisaGlobal::countRows()
{
    Query count(query.connection());
    count.setSql(countStatement(query.sql()));
    // The count statement keeps the same parameters, among them :PESQUISA after a search, and they
    // must carry the same values or another set of rows would be counted. Values are matched by
    // name; the type is set before the value.
    for (int i = 0; i < query.params().count(); ++i) {
        const Param& p = query.params()[i];
        Param& copy = count.paramByName(p.name());
        copy.setDataType(p.dataType());
        copy.setValue(p.value());
    }
    count.open();
    return static_cast<int>(count.field(0).asInteger());
}

// Brings the grid to the query's current row. A recNo of 0 gives row -1 and is skipped, as is a
// row the model does not hold yet. The current column is kept, or the first one taken when there
// was no current cell, whose column is -1.
void PesquisaGlobal::showCurrentRow()
{
    const int row = query.recNo() - 1;
    const QModelIndex current = DBGrid1->currentIndex();
    if (row >= 0 && row < model_->rowCount() && current.row() != row)
        DBGrid1->setCurrentIndex(model_->index(row, std::max(current.column(), 0)));
}

// Widths from the titles and the first rows only, so that a long list opens as fast as a short one.
void PesquisaGlobal::fitColumns()
{
    constexpr int kSampleRows = 50;
    const QFontMetrics cells(DBGrid1->font());
    const QFontMetrics titles(DBGrid1->horizontalHeader()->font());
    const int rows = std::min(query.recordCount(), kSampleRows);
    for (int c = 0; c < query.fieldCount(); ++c) {
        int width = titles.horizontalAdvance(query.field(c).displayLabel());
        for (int r = 0; r < rows; ++r)
            width = std::max(width, cells.horizontalAdvance(model_->index(r, c).data().toString()));
        // Sixteen pixels are added for margins before the cap applies: a widest text of 120 gives
        // a column of 136, one of 400 is held at 300.
        DBGrid1->setColumnWidth(c, std::min(width + 16, kMaxInitialColumnWidth));
    }
}

CaseOption PesquisaGlobal::caseOption() const
{
    if (RadioMinuscula->isChecked())
        return CaseOption::Lower;
    if (RadioIdentico->isChecked())
        return CaseOption::Exact;
    // Upper case is also the answer if no button is checked.
    return CaseOption::Upper;
}

// Closing first makes the open run the statement again. The open also triggers cdsMainAfterOpen,
// so the count and the widths are renewed under the hourglass as well.
void PesquisaGlobal::reopen()
{
    WaitCursor wait;
    query.close();
    query.open();
}

void PesquisaGlobal::B_OKClick()
{
    accept();
}

void PesquisaGlobal::B_CancelaClick()
{
    reject();
}

// Puts the search into the statement, opens it, and accepts the dialog at once when exactly one
// row matches. Without a selected column and operator it aborts before touching the query.
void PesquisaGlobal::B_LocalizaClick()
{
    // The column comes from the result's own column list, never from typed text.
    if (ComboBox1->currentIndex() < 0 || ComboBox2->currentIndex() < 0)
        abortAction();
    {
        // The inner block ends the hourglass before the dialog may be accepted below.
        WaitCursor wait;
        // For the column Razão Social with Maiúsculas checked, the column expression is
        // UPPER("Razão Social") and a typed abc is bound as ABC, so both sides are compared in the
        // same case.
        const SearchLine search =
            searchLine(ComboBox1->currentText(), caseOption(), ComboBox2->currentText(), Word_Search->text());
        // Starts from the present statement and not from the caller's SQL, so an ordering chosen
        // by a title click survives the search, and a new search replaces the previous one.
        QStringList lines = query.sql();
        replaceSearch(lines, search.line);
        query.setSql(lines);
        // Has to follow setSql: the parameter is part of the search line and the opening statement
        // does not contain it.
        query.paramByName(QString::fromUtf16(kSearchParam)).setAsString(search.value);
        // The open runs cdsMainAfterOpen, which sets the total_ tested below.
        query.open();
    }
    // The rows read may be the first row set of many: the count says whether one row is all.
    if (total_ == 1 && query.recordCount() == 1)
        B_OKClick();
}

void PesquisaGlobal::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= query.fieldCount())
        return;
    // Only the ordering line is replaced, so a search in force still applies. The database sorts
    // the whole result, including rows not read yet.
    QStringList lines = query.sql();
    replaceOrder(lines, query.field(column).name());
    query.setSql(lines);
    reopen();
}

void PesquisaGlobal::DBGrid1DblClick()
{
    B_OK->click();
}

void PesquisaGlobal::Pesquisar1Click()
{
    B_Localiza->click();
}

void PesquisaGlobal::OK1Click()
{
    B_OK->click();
}

void PesquisaGlobal::Cancela1Click()
{
    B_Cancela->click();
}

// Enter in the search field and the item of its menu: searches, then decides where the focus
// belongs.
void PesquisaGlobal::Localizar1Click()
{
    // With an empty search field the button is disabled and the click does nothing; the tests
    // below then judge the list as it already stands.
    B_Localiza->click();
    if (!isVisible())
        return;  // a single match closed the dialog
    if (query.active() && total_ > 1)
        return;  // several rows: the user goes on typing
    // Reached with one row or none. On a single row the next Enter means OK; on an empty list
    // eventFilter sends further typing back to the search field.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void PesquisaGlobal::Word_SearchChange()
{
    // textChanged also fires when the program changes the text, so the button follows the field in
    // both cases.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// Receives the keys that the focused widget did not use. Enter and Escape are handled here instead
// of by QDialog, so they take the same path through the buttons as the menu items.
void PesquisaGlobal::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(*event)) {
        OK1->trigger();
    } else if (event->key() == Qt::Key_Escape) {
        Cancela1->trigger();
    } else if (event->key() == Qt::Key_F3) {
        // The item is disabled when the lookup was opened without the search panel, so F3 does
        // nothing then.
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
    } else {
        QDialog::keyPressEvent(event);
    }
}

bool PesquisaGlobal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    if (watched == Word_Search) {
        if (isEnterKey(key)) {
            // The key is consumed after the search; passed on, it could reach keyPressEvent, where
            // Enter means OK and would accept the dialog.
            Localizar1->trigger();
            return true;
        }
        if (isArrowIntoList(key))
            return enterList();
    } else if (watched == DBGrid1 && searchPanelInUse_ && model_->rowCount() == 0 && isTyping(key)) {
        // An empty list has nothing to type into: the typing goes on in the search field.
        Word_Search->setFocus(Qt::OtherFocusReason);
        // Sends the same key on so that the first character is not lost. It passes through this
        // filter again, now for Word_Search, where a typing key matches no special case and
        // reaches the line edit.
        QCoreApplication::sendEvent(Word_Search, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Moves the focus from the search field into the list and tells eventFilter whether the key was
// used. The arrow itself is consumed, so it lands on the current row and does not step to the next
// one.
bool PesquisaGlobal::enterList()
{
    if (model_->rowCount() == 0)
        return false;  // nothing to move to: the key stays the search field's
    // Without a current cell the query's row is taken; the lower bound of 0 turns a recNo of 0
    // into the first row.
    if (!DBGrid1->currentIndex().isValid())
        DBGrid1->setCurrentIndex(model_->index(std::max(query.recNo() - 1, 0), 0));
    DBGrid1->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace erp::lookup
