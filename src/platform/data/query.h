#pragma once
// Query: one class for selects, blocks and DML on a Connection. A select is opened: it fetches
// its rows into a compact column store (every row at once, or a row set at a time as they are
// wanted, see FetchMode), creates its fields from the result's columns
// and offers a current row with the navigation, edit states and events of a desktop data
// access pack (Delphi's TDataSet order). Changes made through the fields are written back
// either at once (post, delete) or, with cached updates on, kept as pending changes until
// applyUpdates writes them to the update table, which may differ from what the query reads.
//
// Event handlers are plain functions; a before-handler that raises (Abort included) stops the
// operation before anything changed and the exception goes on to the caller.

#include "connection.h"
#include "data_event.h"
#include "field.h"
#include "param.h"
#include "row_store.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace erp {

class DataSource;

// An UPDATE or DELETE found no row: another session changed or deleted it.
class LostUpdateError : public Error {
public:
    LostUpdateError(QString message, QString table, QString key)
        : Error(std::move(message)), table_(std::move(table)), key_(std::move(key))
    {
    }
    const QString& table() const { return table_; }
    const QString& key() const { return key_; }

private:
    QString table_;
    QString key_;
};

// A pending change of cached updates: one per changed row, with the values as read from the
// database (kept in a store of their own) and the row's current values in the stored row.
struct PendingChange {
    enum class Kind { Inserted, Modified, Deleted };
    Kind kind = Kind::Modified;
    int originalRow = -1;       // the values as read, in the query's store of originals; -1 if Inserted
    std::vector<bool> touched;  // fields a post changed since the row was read
    quint64 sequence = 0;           // order of the last post or delete: the order of applying
};

class Query : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Query&)>;
    using Bookmark = int;  // a storage row; -1 is none
    enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    // All: open reads the whole result. OnDemand: open reads the first row set and keeps the
    // statement open; the next ones are read when wanted (fetchMore, a move past the last row
    // read, locate, last), so the time to the first rows does not grow with the result.
    enum class FetchMode { All, OnDemand };
    static constexpr int kDefaultRowSet = 50;

    explicit Query(QObject* parent = nullptr);
    explicit Query(Connection* connection, QObject* parent = nullptr);
    ~Query() override;

    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection);

    // The statement as lines; changing it closes the query and rebuilds the parameters (a
    // parameter that keeps its name keeps its value).
    const QStringList& sql() const { return sql_; }
    QString sqlText() const { return sql_.join(u'\n'); }
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(QStringList{text}); }
    void addSql(const QString& line);
    void clearSql() { setSql(QStringList{}); }

    Params& params() { return params_; }
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name) const { return params_.find(name); }
    // Texts to hide in the monitor and in messages for this query's statements.
    void addSecretText(const QString& text);

    FetchMode fetchMode() const { return fetchMode_; }
    int rowSetSize() const { return rowSetSize_; }
    // Takes effect at the next open.
    void setFetchMode(FetchMode mode, int rowSetSize = kDefaultRowSet);
    // Whether every row of the result has been read.
    bool fetchedAll() const { return cursor_ == nullptr; }
    // Reads the next row set (or count rows); gives the rows added at the end (0 when none were
    // left).
    int fetchMore(int count = 0);
    void fetchAll();

    void open();
    // Runs the statement again (with the parameters as they are now) and shows its rows in place
    // of those shown; when it fails, the query stays as it was, its rows and position kept.
    // answered, when given, runs once the statement has answered, before the old rows go.
    void reopen(const std::function<void()>& answered = {});
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Runs a statement that returns no rows (DML, a block).
    void execute();
    qint64 rowsAffected() const { return rowsAffected_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const { return *fields_.at(index); }
    Field* findField(const QString& name) const;
    // Raises an Error naming the field and the query when there is no such field.
    Field& fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    DataSetState state() const { return state_; }
    bool isEmpty() const { return order_.empty(); }
    // The rows read so far: the whole result once fetchedAll().
    int recordCount() const { return static_cast<int>(order_.size()); }
    int recNo() const { return pos_ + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // gives the distance moved
    // Moves to the first row whose fields equal the values; names separated by ';'.
    bool locate(const QString& fieldNames, const std::vector<Variant>& values, LocateOptions options = {});
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);

    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Set in the current edit or insert.
    bool modified() const { return modified_; }
    // Posts an edit with changes, cancels one without.
    void checkBrowseMode();

    // Holds the notifications to data sources; the last enableControls sends one
    // "data set changed" (and the state, when it changed meanwhile).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Any row's values without moving the current row (grids read rows this way). In edit or
    // insert the current row gives the edit buffer.
    Variant rowValue(int row, int field) const;
    // Changes a value of a row (0-based position) as if it had been read so: no pending change,
    // no event. For a column the window derives, or one written apart that the row should show.
    void setReadValue(int row, int field, const Variant& value);
    // Runs after rows were read, the first at this position, also at open (before afterOpen).
    std::function<void(Query&, int first, int count)> onRowsRead;

    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    const QString& updateTable() const { return updateTable_; }
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    bool updatesPending() const { return !changes_.empty(); }
    int pendingCount() const { return static_cast<int>(changes_.size()); }
    // Writes every pending change (posting an edit first), in the order they were made. Raises
    // on the first failure and leaves every pending change as it was; without an open
    // transaction it runs in one of its own, so a failure writes nothing.
    void applyUpdates();
    // Marks the pending changes applied: the written rows become the rows as read.
    void commitUpdates();
    // Discards every pending change and restores the rows, deleted ones at their place.
    void cancelUpdates();
    // The pending change of the current row, or none.
    const PendingChange* currentChange() const;

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onNewRecord;

private:
    friend class Field;
    friend class Connection;
    friend class DataSource;

    struct UpdateStatement;

    QString displayName() const;
    Connection& requireConnection() const;
    void requireActive() const;
    StatementSecrets statementSecrets() const;
    std::vector<BindValue> bindValues() const;
    // The statement run for an open, and its result taking the place of any rows held.
    std::unique_ptr<DriverCursor> runQuery();
    void showResult(std::unique_ptr<DriverCursor> cursor);
    void connectionGone();

    // Current row
    int currentRow() const { return pos_ >= 0 ? order_[pos_] : -1; }
    Variant fieldValue(int index) const;
    void setFieldValue(Field& field, const Variant& value);
    Variant originalValue(int index) const;
    bool fieldModifiedInEdit(int index) const;

    // Reading on demand: up to count rows (0: all that are left); gives the rows added.
    int readRows(int count);
    // Reads row sets until position exists or the rows run out; false when it does not.
    bool reach(int position);
    // Whether the cursor's row has the key of one of the last rows stored before storedRows.
    bool readBefore(int storedRows) const;

    // Navigation
    void moveTo(int position, bool atBof, bool atEof);  // with the scroll events
    void rebuildOrder();
    int positionOf(int storageRow) const;

    // Editing
    void setState(DataSetState state);  // tells the data sources when it changes
    void beginInsert(bool append);
    void discardInsertedRow();
    void checkRequired() const;
    void recordChange(int row, PendingChange::Kind kind, const std::vector<bool>& touched);
    int keepOriginal(int row);  // copies the stored row to the originals
    std::vector<Variant> storedRow(int row) const;

    // Applying
    // Writes one change now; current gives the row's value of a field (unused for a delete).
    void applyChange(const std::function<Variant(int)>& current, const PendingChange& change);
    QString keyText(const PendingChange& change) const;

    // Notifications
    void notify(DataEvent event, Field* field = nullptr, int distance = 0);
    void attachSource(DataSource* source);
    void detachSource(DataSource* source);

    static void fire(const Event& event, Query& query)
    {
        if (event)
            event(query);
    }

    Connection* connection_ = nullptr;
    QStringList sql_;
    Params params_;
    QStringList secretTexts_;
    qint64 rowsAffected_ = -1;

    DataSetState state_ = DataSetState::Inactive;
    FetchMode fetchMode_ = FetchMode::All;
    int rowSetSize_ = kDefaultRowSet;
    std::unique_ptr<DriverCursor> cursor_;  // the statement still being read, on demand
    std::vector<std::unique_ptr<Field>> fields_;
    RowStore store_;
    RowStore originals_;      // rows as read, of the rows with a pending change
    std::vector<int> rows_;   // every row in display order, pending deletions included
    std::vector<int> order_;  // the rows shown, in display order
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    // Edit buffer of the current row in edit or insert
    std::vector<Variant> buffer_;
    std::vector<bool> bufferModified_;
    bool modified_ = false;
    int rowBeforeInsert_ = -1;  // the current row when an insert began, to go back on cancel

    bool cachedUpdates_ = false;
    QString updateTable_;
    std::map<int, PendingChange> changes_;  // by storage row
    quint64 changeSequence_ = 0;

    int disableCount_ = 0;
    bool heldChange_ = false;
    DataSetState stateBeforeDisable_ = DataSetState::Inactive;
    std::vector<DataSource*> sources_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Query::LocateOptions)

}  // namespace erp
