// Query: moving the current row.

#include "query.h"

#include <climits>

namespace erp {

// Puts into order_ the storage indexes of rows_ in their order, leaving out rows with a pending
// deletion. Those stay in rows_, which is how cancelUpdates brings them back by clearing changes_
// and calling this again. pos_ is not adjusted, so a caller that changes what is shown must set it
// afterwards.
void Query::rebuildOrder()
{
    order_.clear();
    order_.reserve(rows_.size());
    for (int row : rows_) {
        auto it = changes_.find(row);
        if (it == changes_.end() || it->second.kind != PendingChange::Kind::Deleted)
            order_.push_back(row);
    }
}

int Query::positionOf(int storageRow) const
{
    auto it = std::find(order_.begin(), order_.end(), storageRow);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

// The position is stored unchecked, so callers pass a valid index into order_, or -1 when it is
// empty. The scroll events fire even when the row stays the same; DataSetScrolled is sent only
// when the index changes.
void Query::moveTo(int position, bool atBof, bool atEof)
{
    fire(beforeScroll, *this);
    const int old = pos_;
    pos_ = position;
    bof_ = atBof || order_.empty();
    eof_ = atEof || order_.empty();
    if (pos_ != old)
        notify(DataEvent::DataSetScrolled, nullptr, pos_ - old);
    fire(afterScroll, *this);
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    moveTo(order_.empty() ? -1 : 0, true, false);
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    // The rest of the rows must be read before the size is taken, or the last row read so far
    // would pass for the end.
    fetchAll();
    moveTo(static_cast<int>(order_.size()) - 1, false, true);
}

int Query::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    // Reading ahead comes before the size is taken below. If the rows run out, the shortfall shows
    // as a target past the end. Moving back needs no read.
    if (distance > 0)
        reach(static_cast<int>(std::min<long>(static_cast<long>(pos_) + distance, INT_MAX - 1)));
    fire(beforeScroll, *this);
    const int n = static_cast<int>(order_.size());
    const int old = pos_;
    if (n == 0) {
        bof_ = eof_ = true;
    } else if (distance != 0) {
        // The flags tell of an attempt to pass an end, not of standing on the end row. With 10
        // rows and pos_ 7, a distance of 5 gives target 12, lands on 9, sets eof_ and returns 2. A
        // distance of 0 leaves both flags as they were.
        bof_ = eof_ = false;
        long target = static_cast<long>(pos_) + distance;
        if (target >= n) {
            target = n - 1;
            eof_ = true;
        } else if (target < 0) {
            target = 0;
            bof_ = true;
        }
        pos_ = static_cast<int>(target);
    }
    if (pos_ != old)
        notify(DataEvent::DataSetScrolled, nullptr, pos_ - old);
    fire(afterScroll, *this);
    return pos_ - old;
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

void Query::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || !reach(recNo - 1))
        throw Error(QStringLiteral("%1: record %2 does not exist").arg(displayName()).arg(recNo));
    // Record numbers start at 1 and positions at 0: going to record 5 from position 1 moves by 3.
    moveBy(recNo - 1 - pos_);
}

// Searches from the first row, not from the current one, and returns false without moving when no
// row matches.
bool Query::locate(const QString& names, const std::vector<Variant>& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const QStringList list = names.split(u';', Qt::SkipEmptyParts);
    if (list.size() != static_cast<qsizetype>(values.size()))
        throw Error(QStringLiteral("%1: locate needs one value per field").arg(displayName()));

    std::vector<Field*> fields;
    std::vector<Variant> wanted;
    for (int i = 0; i < list.size(); ++i) {
        Field& f = fieldByName(list[i].trimmed());
        fields.push_back(&f);
        const bool text = f.dataType() == FieldType::String || f.dataType() == FieldType::Memo;
        try {
            // An empty text is looked for as null, the form in which setValue stores it.
            wanted.push_back(text ? Variant(values[i].isNullOrEmpty() ? Variant() : Variant(values[i].toString()))
                                  : convertToFieldType(f.dataType(), values[i]));
        } catch (const ConversionError&) {
            return false;  // a value the field cannot hold matches no row
        }
    }
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;

    // Rows not read yet are read a row set at a time until one matches.
    for (int p = 0; reach(p); ++p) {
        bool match = true;
        for (std::size_t k = 0; k < fields.size() && match; ++k) {
            const Field& f = *fields[k];
            const Variant v = store_.value(order_[p], f.index());
            // Unlike in SQL, null matches null here, and it matches nothing else, even with
            // PartialKey.
            if (wanted[k].isNull() || v.isNull()) {
                match = wanted[k].isNull() && v.isNull();
            } else if (wanted[k].type() == Variant::Type::Text) {
                const QString have = v.toString();
                const QString want = wanted[k].toString();
                match = options.testFlag(LocateOption::PartialKey) ? have.startsWith(want, cs)
                                                                   : have.compare(want, cs) == 0;
            } else {
                match = v == wanted[k];
            }
        }
        if (match) {
            moveTo(p, false, false);
            return true;
        }
    }
    return false;
}

// A bookmark is a storage index, so it still finds its row after order_ has been rebuilt.
Query::Bookmark Query::bookmark() const
{
    return active() ? currentRow() : -1;
}

bool Query::bookmarkValid(Bookmark bookmark) const
{
    return active() && bookmark >= 0 && positionOf(bookmark) >= 0;
}

void Query::gotoBookmark(Bookmark bookmark)
{
    requireActive();
    checkBrowseMode();
    const int p = bookmark >= 0 ? positionOf(bookmark) : -1;
    if (p < 0)
        throw Error(QStringLiteral("%1: record not found").arg(displayName()));
    moveTo(p, false, false);
}

}  // namespace erp
