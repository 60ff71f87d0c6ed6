#pragma once
// ReportLayout: lays a banded report out into pages. The caller walks its data and hands the
// bands over in printing order (group header, detail lines and their sub-lists, group footer);
// the layout places them one under the other inside the margins and starts a new page when a
// band does not fit. A band taller than the room left continues on the next page where it
// allows a split (Band::allowSplit); one that fits on no page raises Error rather than run off
// the paper. Nothing is ever placed over the page footer. A group may start on a new page and
// repeats its header at the top of each further page it fills. Page headers and footers are
// built once every page exists, so they can print "page n of m". No widget here: tests read
// the finished pages.
//
//   ReportLayout layout(PageSetup{});
//   layout.setPageFooter(8, [](int page, int pages) { ... return band; });
//   layout.beginGroup(header, {.newPage = true});
//   for (...) layout.add(detail);
//   layout.endGroup(footer);
//   Document doc = layout.finish();

#include "report_band.h"
#include "report_page.h"

#include <functional>
#include <optional>
#include <vector>

namespace erp::report {

struct GroupOptions {
    bool newPage = true;       // the group starts on a page of its own
    bool repeatHeader = true;  // its header prints again at the top of each further page
};

class ReportLayout {
public:
    // A page header or footer for page (1-based) of pageCount.
    using PageBand = std::function<Band(int page, int pageCount)>;

    explicit ReportLayout(PageSetup setup = {});

    const PageSetup& setup() const { return setup_; }
    // The width bands are laid out in: the width inside the margins.
    double width() const { return setup_.contentMm().width(); }

    // Reserve heightMm at the top or bottom of every page for a band built at the end.
    void setPageHeader(double heightMm, PageBand band);
    void setPageFooter(double heightMm, PageBand band);

    void beginGroup(const Band& header, GroupOptions options = {});
    // A band: it moves to the next page when it does not fit, and is split across pages where
    // it allows. Raises Error when some part of it fits on no page.
    void add(const Band& band);
    // Bands kept on one page, as long as together they fit on an empty one.
    void addTogether(const std::vector<Band>& bands);
    // The group's footer (kept whole) and the end of the group.
    void endGroup(const std::optional<Band>& footer = std::nullopt);
    void newPage();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The page the next band would go on (1-based), 0 before the first band.
    int currentPage() const { return pageCount(); }
    // The free height left on the current page, in mm.
    double remainingMm() const;

    // Adds the page headers and footers and hands the pages over; the layout is empty after.
    Document finish();

private:
    double bodyTop() const;
    double bodyBottom() const;
    void openPage();
    bool pageHasOnlyHeader() const;
    // Starts a new page unless heightMm fits below the current position; raises Error when it
    // fits on no page.
    void ensureRoom(double heightMm);
    void place(const Band& band);

    PageSetup setup_;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    PageBand pageHeader_;
    PageBand pageFooter_;
    std::vector<Page> pages_;
    double y_ = 0;  // where the next band goes on the current page, mm from the page's top
    std::optional<Band> groupHeader_;
    bool repeatHeader_ = false;
};

}  // namespace erp::report
