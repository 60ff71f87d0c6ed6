#pragma once
// DataSource and DataLink: how data-aware widgets and grids follow a query. A DataSource sits
// over one Query and passes its notifications on, as Qt signals and to the DataLinks attached
// to it. A DataLink is the widget's side: it overrides the hooks it cares about.

#include "data_event.h"

#include <QObject>
#include <vector>

namespace erp {

class DataLink;
class Field;
class Query;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Query* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    Query* dataSet() const { return dataSet_; }
    void setDataSet(Query* dataSet);
    // A disabled source passes nothing on.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    DataSetState state() const;

signals:
    void activeChanged(bool active);
    void stateChanged(erp::DataSetState state);
    void recordChanged(erp::Field* field);  // null: the whole row
    void dataSetChanged();
    void dataSetScrolled(int distance);
    void rowsFetched();  // more rows were read after the last ones (a query that fetches on demand)
    void updateData();  // write the typed text into the field now (a post is coming)

private:
    friend class Query;
    friend class DataLink;
    void dataEvent(DataEvent event, Field* field, int distance);

    Query* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<DataLink*> links_;
};

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    Query* dataSet() const { return source_ ? source_->dataSet() : nullptr; }
    bool active() const;

protected:
    friend class DataSource;
    virtual void activeChanged(bool) {}
    virtual void stateChanged(DataSetState) {}
    virtual void recordChanged(Field*) {}
    virtual void dataSetChanged() {}
    virtual void dataSetScrolled(int) {}
    virtual void rowsFetched() {}
    virtual void updateData() {}

private:
    DataSource* source_ = nullptr;
};

}  // namespace erp
