#pragma once
// StringObjectList: an ordered list of (text, object) pairs, the shape in which the notification
// records hand each other their tags, attachments and notifications. The pointer type says who
// owns the objects: std::unique_ptr<T> when the list owns them, T* when the caller keeps them
// (the caller then keeps each object alive for as long as the list is used).

#include "platform/core/errors.h"

#include <QString>
#include <utility>
#include <vector>

template <class Ptr>
class StringObjectList {
public:
    struct Item {
        QString string;
        Ptr object;  // never null
    };

    // Adds at the end and gives the new item's index. A null object is refused.
    int add(QString string, Ptr object)
    {
        if (!object)
            throw erp::Error(QStringLiteral("Objeto nulo na lista \"%1\".").arg(string));
        items_.push_back(Item{std::move(string), std::move(object)});
        return count() - 1;
    }

    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const QString& strings(int index) const { return items_.at(index).string; }
    auto& objects(int index) const { return *items_.at(index).object; }

    // The first item whose text equals string without regard to case (Unicode-aware), or -1.
    int indexOf(const QString& string) const
    {
        for (int i = 0; i < count(); ++i)
            if (items_[i].string.compare(string, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Item> items_;
};
