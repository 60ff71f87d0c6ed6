/*
 * Passes a query's notifications on to the widgets that follow it. setDataSet ties the source to a
 * query and setDataSource ties a link to a source, both dropping the old tie first. dataEvent then
 * calls the attached links' hooks before it emits the matching Qt signal. A disabled source
 * reports Inactive, so its followers treat it like a closed query.
 */
#include "data_source.h"

#include "query.h"

namespace erp {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(Query* dataSet, QObject* parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Nothing is announced from a destructor: the links just lose their source.
    if (dataSet_)
        dataSet_->detachSource(this);
    // A link still pointing here would later reach into the destroyed source's list from its own
    // setDataSource or destructor.
    for (DataLink* link : std::vector<DataLink*>(links_))
        link->source_ = nullptr;
}

void DataSource::setDataSet(Query* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->detachSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->attachSource(this);
    dataEvent(DataEvent::ActiveChanged, nullptr, 0);
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // state() already reads the new flag here: disabling over a query in Browse sends false,
    // enabling it again sends true.
    dataEvent(DataEvent::ActiveChanged, nullptr, 0);
}

DataSetState DataSource::state() const
{
    return dataSet_ && enabled_ ? dataSet_->state() : DataSetState::Inactive;
}

void DataSource::dataEvent(DataEvent event, Field* field, int distance)
{
    // ActiveChanged must get through while disabled, or links would not learn that the source was
    // switched off.
    if (!enabled_ && event != DataEvent::ActiveChanged)
        return;
    // Loops over a copy because a hook may attach or detach links and so change links_; a link
    // attached meanwhile waits for the next event.
    const std::vector<DataLink*> links = links_;
    switch (event) {
    case DataEvent::ActiveChanged: {
        const bool active = state() != DataSetState::Inactive;
        for (DataLink* l : links)
            l->activeChanged(active);
        emit activeChanged(active);
        break;
    }
    case DataEvent::StateChanged:
        for (DataLink* l : links)
            l->stateChanged(state());
        emit stateChanged(state());
        break;
    case DataEvent::RecordChanged:
        for (DataLink* l : links)
            l->recordChanged(field);
        emit recordChanged(field);
        break;
    case DataEvent::DataSetChanged:
        for (DataLink* l : links)
            l->dataSetChanged();
        emit dataSetChanged();
        break;
    case DataEvent::DataSetScrolled:
        for (DataLink* l : links)
            l->dataSetScrolled(distance);
        emit dataSetScrolled(distance);
        break;
    case DataEvent::RowsFetched:
        for (DataLink* l : links)
            l->rowsFetched();
        emit rowsFetched();
        break;
    case DataEvent::UpdateData:
        for (DataLink* l : links)
            l->updateData();
        emit updateData();
        break;
    }
}

DataLink::~DataLink()
{
    setDataSource(nullptr);
}

// Calls no hook, so a newly attached link has to ask active() for its starting state.
void DataLink::setDataSource(DataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        std::erase(source_->links_, this);
    source_ = source;
    if (source_)
        source_->links_.push_back(this);
}

bool DataLink::active() const
{
    return source_ && source_->state() != DataSetState::Inactive;
}

}  // namespace erp
