#pragma once
// FieldBinding: the link of one data-aware control to one field of the query behind a data
// source. It finds the field by name while the query is open, tells the control when to show
// the field again, asks the control to write what the user typed before a post, and writes a
// value into the field, putting a browsing query into edit first (an empty one into insert), as
// a desktop data access pack does.
//
// Typed text that was not written yet belongs to the record it was typed on: when the record
// changes under the control (another row, a cancel, a refresh, a reopen, or its field set by
// someone else, such as a lookup pick) the control drops it and shows the field. A change of
// edit state alone keeps it.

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

    // refresh: show the field again; updateData: write the typed text now (a post is coming);
    // discardTyped: forget the text typed and not yet written (the record it was typed on is gone).
    FieldBinding(Handler refresh, Handler updateData, Handler discardTyped = nullptr);

    const QString& fieldName() const { return fieldName_; }
    void setFieldName(const QString& name);
    void bind(DataSource* source, const QString& fieldName);

    // The field while its query is open; none otherwise (also when the query has no such field).
    Field* field() const;
    // Puts the query into edit when it browses, then sets the field; raises what the query and
    // the field raise (a conversion error, a refusing validate handler, a missing field).
    void write(const Variant& value);

protected:
    void activeChanged(bool) override { showAnew(); }
    void stateChanged(DataSetState) override { show(); }
    void recordChanged(Field* field) override;
    void dataSetChanged() override { showAnew(); }
    void dataSetScrolled(int) override { showAnew(); }
    void updateData() override;

private:
    void show();
    // The record changed under the control: drop the typed text, then show the field.
    void showAnew();

    QString fieldName_;
    Handler refresh_;
    Handler updateData_;
    Handler discardTyped_;
    bool writing_ = false;  // the control's own write: it shows the result once at the end
};

}  // namespace erp
