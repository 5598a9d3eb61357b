#include "Platform/ui/lists/TableView.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Log.h"

namespace platform {

namespace {

bool meets(Rect a, Rect b) { return a.minY() < b.maxY() && b.minY() < a.maxY() && a.size.height > 0; }

Float checkedHeight(Float height, const char* what) {
  if (height >= 0) return height;
  systemLog(std::string("TableView: ") + what + " must be a non-negative number; taken as zero");
  return 0;
}

}  // namespace

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), headerHeight_(style == TableViewStyle::Grouped ? 38 : 28) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::fromRGBA(0.94, 0.94, 0.96) : Color::fromRGBA(1, 1, 1));
  swipe_ = std::make_shared<SwipeGestureRecognizer>();
  swipe_->setDirection(SwipeGestureRecognizerDirectionLeft);
  swipe_->addTarget(this, "swipe:", [this](GestureRecognizer& g) { swiped(g); });
  addGestureRecognizer(swipe_);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
  dataSource_ = dataSource;
  reloadData();
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  setDelegate(delegate);
  geometryValid_ = false;
}

void TableView::setRowHeight(Float height) {
  rowHeight_ = checkedHeight(height, "rowHeight");
  geometryValid_ = false;
}
void TableView::setSectionHeaderHeight(Float height) {
  headerHeight_ = checkedHeight(height, "sectionHeaderHeight");
  geometryValid_ = false;
}
void TableView::setSectionFooterHeight(Float height) {
  footerHeight_ = checkedHeight(height, "sectionFooterHeight");
  geometryValid_ = false;
}

void TableView::registerCellStyle(const std::string& identifier, TableViewCellStyle style) {
  factories_[identifier] = [style] { return std::make_shared<TableViewCell>(style); };
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  if (auto cell = queue_.dequeue(identifier)) {
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  if (factory == factories_.end()) return nullptr;
  auto cell = factory->second();
  cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath) {
  if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
  systemLog("TableView: no cell class is registered for the reuse identifier \"" + identifier +
            "\"; a default cell is used");
  return std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
}

void TableView::computeGeometry() {
  geometry_.clear();
  geometryValid_ = true;
  Float y = placeTableHeaderView();
  if (!dataSource_) return;
  const int sections = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
  for (int s = 0; s < sections; ++s) {
    SectionGeometry g;
    g.top = y;
    auto height = [&](std::optional<Float> asked, bool titled, Float standard, const char* what) {
      return checkedHeight(asked ? *asked : (titled ? standard : 0), what);
    };
    g.header = height(tableDelegate_ ? tableDelegate_->heightForHeaderInSection(*this, s) : std::nullopt,
                      dataSource_->titleForHeaderInSection(*this, s).has_value(), headerHeight_, "header height");
    y += g.header;
    const int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
    for (int r = 0; r < rows; ++r) {
      const IndexPath ip{s, r};
      const Float h = height(tableDelegate_ ? tableDelegate_->heightForRowAtIndexPath(*this, ip) : std::nullopt, true,
                             rowHeight_, "row height");
      g.rowTops.push_back(y);
      g.rowHeights.push_back(h);
      y += h;
    }
    g.footer = height(tableDelegate_ ? tableDelegate_->heightForFooterInSection(*this, s) : std::nullopt,
                      dataSource_->titleForFooterInSection(*this, s).has_value(), footerHeight_, "footer height");
    y += g.footer;
    g.bottom = y;
    geometry_.push_back(std::move(g));
  }
}

void TableView::ensureGeometry() {
  if (!geometryValid_) computeGeometry();
}

int TableView::numberOfSections() {
  ensureGeometry();
  return static_cast<int>(geometry_.size());
}

int TableView::numberOfRowsInSection(int section) {
  ensureGeometry();
  if (section < 0 || section >= static_cast<int>(geometry_.size())) return 0;
  return static_cast<int>(geometry_[section].rowTops.size());
}

bool TableView::validIndexPath(IndexPath ip) { return ip.row() >= 0 && ip.row() < numberOfRowsInSection(ip.section); }

Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
  if (!validIndexPath(ip)) return Rect();
  const SectionGeometry& g = geometry_[ip.section];
  return Rect(0, g.rowTops[ip.row()], bounds().size.width, g.rowHeights[ip.row()]);
}

Rect TableView::rectForHeaderInSection(int section) {
  if (section < 0 || section >= numberOfSections()) return Rect();
  return Rect(0, geometry_[section].top, bounds().size.width, geometry_[section].header);
}

Rect TableView::rectForFooterInSection(int section) {
  if (section < 0 || section >= numberOfSections()) return Rect();
  const SectionGeometry& g = geometry_[section];
  return Rect(0, g.bottom - g.footer, bounds().size.width, g.footer);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
  ensureGeometry();
  if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    const SectionGeometry& g = geometry_[s];
    if (point.y < g.top || point.y >= g.bottom) continue;
    auto it = std::upper_bound(g.rowTops.begin(), g.rowTops.end(), point.y);
    if (it == g.rowTops.begin()) return std::nullopt;
    const auto r = static_cast<std::size_t>(it - g.rowTops.begin() - 1);
    if (point.y < g.rowTops[r] + g.rowHeights[r]) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    return std::nullopt;
  }
  return std::nullopt;
}

void TableView::recycleCells() {
  for (auto& [ip, cell] : visibleCells_) {
    cell->removeFromSuperview();
    queue_.enqueue(cell->reuseIdentifier(), cell);
  }
  visibleCells_.clear();
}

void TableView::reloadData() {
  hideRowActions();
  geometryValid_ = false;
  selected_.clear();
  touchedRow_.reset();
  recycleCells();
  tile();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
  geometryValid_ = false;
  for (const IndexPath& ip : indexPaths) {
    auto it = visibleCells_.find(ip);
    if (it == visibleCells_.end()) continue;
    it->second->removeFromSuperview();
    queue_.enqueue(it->second->reuseIdentifier(), it->second);
    visibleCells_.erase(it);
  }
  tile();
}

void TableView::reloadSections(const std::set<int>& sections) {
  geometryValid_ = false;
  std::erase_if(selected_, [&](const IndexPath& ip) { return sections.count(ip.section) > 0; });
  for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
    if (!sections.count(it->first.section)) {
      ++it;
      continue;
    }
    it->second->removeFromSuperview();
    queue_.enqueue(it->second->reuseIdentifier(), it->second);
    it = visibleCells_.erase(it);
  }
  tile();
}

void TableView::layoutSubviews() {
  geometryValid_ = false;
  tile();
}

std::shared_ptr<TableViewHeaderFooterView> TableView::supplementaryView(
    std::map<int, std::shared_ptr<TableViewHeaderFooterView>>& map, int section,
    const std::optional<std::string>& title, Rect frame) {
  if (!title || !meets(frame, bounds())) return nullptr;
  auto it = map.find(section);
  auto view = it != map.end() ? it->second : std::make_shared<TableViewHeaderFooterView>();
  view->textLabel()->setText(*title);
  view->setFrame(frame);
  if (view->superview().get() != this) insertSubviewAt(view, 0);
  return view;
}

void TableView::tile() {
  if (tiling_) return;
  tiling_ = true;
  ensureGeometry();
  const Float headerBottom = tableHeaderView_ ? tableHeaderView_->frame().maxY() : 0;
  setContentSize({bounds().size.width, geometry_.empty() ? headerBottom : geometry_.back().bottom});
  const Rect visible = bounds();
  std::vector<IndexPath> wanted;
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    const SectionGeometry& g = geometry_[s];
    if (g.bottom <= visible.minY() || g.top >= visible.maxY()) continue;
    for (std::size_t r = 0; r < g.rowTops.size(); ++r) {
      if (meets(Rect(0, g.rowTops[r], 1, g.rowHeights[r]), visible))
        wanted.push_back({static_cast<int>(s), static_cast<int>(r)});
    }
  }
  // Cells that left the screen go back first, so that the new rows can reuse them.
  std::map<IndexPath, std::shared_ptr<TableViewCell>> cells;
  for (const IndexPath& ip : wanted) {
    auto it = visibleCells_.find(ip);
    if (it != visibleCells_.end()) cells.insert(visibleCells_.extract(it));
  }
  recycleCells();
  visibleCells_ = std::move(cells);
  for (const IndexPath& ip : wanted) {
    std::shared_ptr<TableViewCell> cell;
    auto it = visibleCells_.find(ip);
    if (it != visibleCells_.end()) {
      cell = it->second;
    } else if (dataSource_) {
      cell = dataSource_->cellForRowAtIndexPath(*this, ip);
      if (!cell) {
        systemLog("TableView: the data source gave no cell for row " + ip.description());
        continue;
      }
      visibleCells_[ip] = cell;
    }
    if (!cell) continue;
    Rect frame = rectForRowAtIndexPath(ip);
    if (actionsRow_ && *actionsRow_ == ip) {
      Float shift = 0;
      for (const auto& b : actionButtons_) shift += b->frame().size.width;
      frame.origin.x -= shift;
    }
    cell->setFrame(frame);
    cell->setSelected(selected_.count(ip) > 0);
    if (cell->superview().get() != this) insertSubviewAt(cell, 0);
  }
  std::map<int, std::shared_ptr<TableViewHeaderFooterView>> headers, footers;
  for (int s = 0; dataSource_ && s < static_cast<int>(geometry_.size()); ++s) {
    if (auto h =
            supplementaryView(headers_, s, dataSource_->titleForHeaderInSection(*this, s), rectForHeaderInSection(s)))
      headers[s] = h;
    if (auto f =
            supplementaryView(footers_, s, dataSource_->titleForFooterInSection(*this, s), rectForFooterInSection(s)))
      footers[s] = f;
  }
  for (auto& [s, v] : headers_) {
    if (!headers.count(s)) v->removeFromSuperview();
  }
  for (auto& [s, v] : footers_) {
    if (!footers.count(s)) v->removeFromSuperview();
  }
  headers_ = std::move(headers);
  footers_ = std::move(footers);
  placeActions();
  tiling_ = false;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
  auto it = visibleCells_.find(ip);
  return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
  for (const auto& [ip, c] : visibleCells_) {
    if (c.get() == cell) return ip;
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (const auto& [ip, c] : visibleCells_) out.push_back(c);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  std::vector<IndexPath> out;
  for (const auto& [ip, c] : visibleCells_) out.push_back(ip);
  return out;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::headerViewForSection(int section) {
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::footerViewForSection(int section) {
  auto it = footers_.find(section);
  return it == footers_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

void TableView::selectRowAtIndexPath(IndexPath ip, bool animated) {
  if (!validIndexPath(ip)) {
    systemLog("TableView: selectRow: no row at " + ip.description());
    return;
  }
  if (!allowsMultipleSelection_) {
    for (const IndexPath& other : std::set<IndexPath>(selected_)) {
      if (other != ip) deselectRowAtIndexPath(other, animated);
    }
  }
  selected_.insert(ip);
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
  selected_.erase(ip);
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

void TableView::highlight(const std::optional<IndexPath>& ip) {
  for (const auto& [path, cell] : visibleCells_) cell->setHighlighted(ip && path == *ip);
}

void TableView::tapped(IndexPath ip) {
  TableViewDelegate* d = tableDelegate_;
  if (allowsMultipleSelection_ && selected_.count(ip)) {
    deselectRowAtIndexPath(ip, false);
    if (d) d->didDeselectRowAtIndexPath(*this, ip);
    return;
  }
  std::optional<IndexPath> chosen = d ? d->willSelectRowAtIndexPath(*this, ip) : ip;
  if (!chosen || !validIndexPath(*chosen)) return;
  if (!allowsMultipleSelection_) {
    for (const IndexPath& other : std::set<IndexPath>(selected_)) {
      if (other == *chosen) continue;
      deselectRowAtIndexPath(other, false);
      if (d) d->didDeselectRowAtIndexPath(*this, other);
    }
  }
  selectRowAtIndexPath(*chosen, false);
  if (d) d->didSelectRowAtIndexPath(*this, *chosen);
}

void TableView::touchesBegan(const TouchSet& touches, const Event*) {
  if (selectionTouch_ || touches.empty()) return;
  selectionTouch_ = touches.front();
  touchHidActions_ = false;
  if (actionsRow_) {
    hideRowActions();
    touchHidActions_ = true;
    return;
  }
  if (!allowsSelection_) return;
  touchedRow_ = indexPathForRowAtPoint(selectionTouch_->locationInView(this));
  highlight(touchedRow_);
}

void TableView::touchesMoved(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  if (touchHidActions_) return;
  const auto now = indexPathForRowAtPoint(selectionTouch_->locationInView(this));
  highlight(now == touchedRow_ ? touchedRow_ : std::nullopt);
}

void TableView::touchesEnded(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  const auto lifted = indexPathForRowAtPoint(selectionTouch_->locationInView(this));
  const auto row = touchedRow_;
  selectionTouch_.reset();
  touchedRow_.reset();
  highlight(std::nullopt);
  if (touchHidActions_ || !row || lifted != row) return;
  tapped(*row);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  selectionTouch_.reset();
  touchedRow_.reset();
  highlight(std::nullopt);
}

}  // namespace platform
