#pragma once
// WindowLayout: what a window's user made of it, kept for the next time: its place, its size
// when it may be resized (and whether it was maximised), and the columns and sort of its
// DataGrids (grid_layout.h). The window calls restore as it is first shown and save whenever it
// closes. The window is known by its object name (its class name when it has none), its grids
// by theirs, for the ERP user of the moment it was first shown (layout_store.h). The place is
// the window's own area with the frame around it as it was; a place remembered on a screen that
// is no longer attached comes back onto one that is, frame and all.

#include "grid_layout.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace erp {

class LayoutStore;

class WindowLayout {
public:
    explicit WindowLayout(QWidget& window);
    ~WindowLayout();
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    // The first call only: later showings keep the layout the window has.
    void restore();
    // Nothing before the first restore: a window never shown has nothing of its user's.
    void save() const;

private:
    void restoreGeometry(const LayoutStore& store);
    void placeArea(const LayoutStore& store, const QRect& area);
    // A layout kept by an earlier version, by the frame's corner.
    void restoreFramePosition(const LayoutStore& store);
    bool resizable() const;

    QWidget& window_;
    bool restored_ = false;
    QString user_;
    QString name_;
    std::vector<QPointer<GridLayout>> grids_;  // each owned by its grid
};

}  // namespace erp
