#pragma once
// States of a query and the notifications it sends to its data sources.

namespace erp {

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class DataEvent {
    ActiveChanged,    // opened or closed
    StateChanged,     // browse, edit, insert
    RecordChanged,    // a field of the current row changed (or the whole row when no field)
    DataSetChanged,   // rows inserted, deleted, reloaded: read everything again
    DataSetScrolled,  // the current row moved
    RowsFetched,      // more rows of the result were read, after the last ones shown
    UpdateData,       // controls write what the user typed into their fields (before a post)
};

inline bool isEditing(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

}  // namespace erp
