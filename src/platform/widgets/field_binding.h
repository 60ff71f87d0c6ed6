#pragma once
// FieldBinding: the link of one data-aware control to one field of the query behind a data
// source. It finds the field by name while the query is open, tells the control when to show
// the field again, asks the control to write what the user typed before a post, and writes a
// value into the field, putting a browsing query into edit first (an empty one into insert), as
// a desktop data access pack does.

#include "platform/core/variant.h"
#include "platform/data/data_source.h"

#include <QString>
#include <functional>

namespace erp {

class Field;
class Query;

class FieldBinding final : public DataLink {
public:
    using Handler = std::function<void()>;

    // refresh: show the field again; updateData: write the typed text now (a post is coming).
    FieldBinding(Handler refresh, Handler updateData);

    const QString& fieldName() const { return fieldName_; }
    void setFieldName(const QString& name);
    void bind(DataSource* source, const QString& fieldName);

    // The field while its query is open; none otherwise (also when the query has no such field).
    Field* field() const;
    // Puts the query into edit when it browses, then sets the field; raises what the query and
    // the field raise (a conversion error, a refusing validate handler, a missing field).
    void write(const Variant& value);

protected:
    void activeChanged(bool) override { show(); }
    void stateChanged(DataSetState) override { show(); }
    void recordChanged(Field* field) override;
    void dataSetChanged() override { show(); }
    void dataSetScrolled(int) override { show(); }
    void updateData() override;

private:
    void show();

    QString fieldName_;
    Handler refresh_;
    Handler updateData_;
    bool writing_ = false;  // the control's own write: it shows the result once at the end
};

}  // namespace erp
