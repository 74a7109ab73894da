/*
 * Gives the toolkit's accessibility layer its own interfaces for tab bars and tree-based list
 * views, so that each tab and each list cell is a child that assistive tools can name, place and
 * act on. Tabs and cells are PartAccessible objects, made on first request and registered with
 * QAccessible, with their ids cached in the owning interface (tabs_ by index, cells_ by row and
 * column). Each part holds its widget through a QPointer and reports itself invalid once the
 * widget or its index is gone. Cached ids are deleted with the owning interface, and list cells
 * are also dropped on any model change. The factory takes effect only after installAccessibility()
 * has run.
 */
#include "platform/accessibility.h"

#include "platform/whole_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace platform {
namespace {

// A part of a widget that is no widget itself (a tab, a list's cell): no children, no text to
// set, the widget as its parent.
class PartAccessible : public QAccessibleInterface {
public:
    // The owner is held through a QPointer, so a part that outlives its widget sees null instead
    // of a dangling pointer.
    explicit PartAccessible(QWidget* owner) : owner_(owner) {}

    // Parts have no QObject of their own; TabBarAccessible::indexOfChild relies on this null to
    // tell a tab from a scroll button.
    QObject* object() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
    QPointer<QWidget> owner_;
};

// ---- Tabs ------------------------------------------------------------------------------------

// One tab of a tab bar.
class TabAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index) : PartAccessible(bar), bar_(bar), index_(index) {}

    // A cached tab stays valid only while its index is below the bar's count; removing tabs from
    // the end turns such interfaces invalid.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    // Whether the operator can see the tab: a tab the page hid is not shown, whatever its bar.
    bool shown() const { return isValid() && bar_->isVisible() && bar_->isTabVisible(index_); }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Invisible follows shown(), which needs the bar and the tab itself to be visible.
        s.invisible = !shown();
        s.disabled = !bar_->isTabEnabled(index_);
        s.selectable = shown();
        s.selected = bar_->currentIndex() == index_;
        return s;
    }

    QRect rect() const override {
        if (!shown())
            return {};
        // tabRect is in bar coordinates; accessible rectangles are in screen coordinates, so the
        // top-left corner is mapped through the bar.
        const QRect r = bar_->tabRect(index_);
        return {bar_->mapToGlobal(r.topLeft()), r.size()};
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = bar_->accessibleTabName(index_);
            // Without an accessible name the visible text is used with its '&' marks removed, so
            // "&Upgrade" is read as "Upgrade".
            return name.isEmpty() ? QString(bar_->tabText(index_)).remove(QLatin1Char('&')) : name;
        }
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        default:
            return {};
        }
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // A hidden tab offers nothing to do.
    QStringList actionNames() const override {
        return shown() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        // Pressing makes the tab current, as a click would, but only for a tab that is shown and
        // enabled.
        if (action == pressAction() && shown() && bar_->isTabEnabled(index_))
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// A tab bar: its tabs, then its scroll buttons.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tab interfaces made by child() are registered by id; they are deleted here so none
    // outlives the bar's interface.
    ~TabBarAccessible() override {
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    int childCount() const override {
        // Tabs come first, then the bar's direct QToolButton children: 4 tabs and 2 buttons give 6
        // children, with the buttons at 4 and 5.
        return bar()->count() + static_cast<int>(scrollButtons().size());
    }

    QAccessibleInterface* child(int index) const override {
        const int tabs = bar()->count();
        if (index < 0)
            return nullptr;
        // An index past the tabs picks a scroll button: with 4 tabs, index 5 is the second button.
        if (index >= tabs)
            return QAccessible::queryAccessibleInterface(scrollButtons().value(index - tabs));
        // An index with no cache entry reads as id 0, so a new interface is made and registered;
        // later calls return that same interface.
        if (const QAccessible::Id id = tabs_.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new TabAccessible(bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // A tab is recognised by its PageTab role and null object, then found in the cache by
        // pointer; its key is its index.
        if (child->role() == QAccessible::PageTab && !child->object()) {
            for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it)
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key();
            return -1;
        }
        // Any other child is looked up among the scroll buttons by its object and placed after the
        // tabs.
        const int i = static_cast<int>(scrollButtons().indexOf(child->object()));
        return i < 0 ? -1 : bar()->count() + i;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // Hit testing goes through every child in order, so it creates the interfaces of all tabs;
        // invisible children are skipped.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        // The bar is named after its current tab, so announcing the bar tells which tab is open;
        // with no current tab (-1) it keeps the widget's own name.
        if (t == QAccessible::Name && bar()->currentIndex() >= 0) {
            if (QAccessibleInterface* current = child(bar()->currentIndex()))
                return current->text(t);
        }
        return QAccessibleWidget::text(t);
    }

private:
    QList<QObject*> scrollButtons() const {
        QList<QObject*> out;
        for (QToolButton* b : bar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            out.append(b);
        return out;
    }

    // Mutable because child(), a const method, fills the cache on demand.
    mutable QHash<int, QAccessible::Id> tabs_;
};

// ---- List views ------------------------------------------------------------------------------

bool columnShown(const QTreeView& view, int column) {
    // A column dragged down to zero width counts as hidden, just like a column the header hides.
    return !view.header()->isSectionHidden(column) && view.header()->sectionSize(column) > 0;
}

// The columns the operator sees (hidden ones and those without width left out), in screen order.
QList<int> shownColumns(const QTreeView& view) {
    QList<int> out;
    const QHeaderView* header = view.header();
    // Walking visual positions and converting them to logical columns gives screen order: logical
    // columns 0, 1, 2 laid out as 2, 0, 1 yield {2, 0, 1}.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (columnShown(view, logical))
            out.append(logical);
    }
    return out;
}

// One cell of a list view, or the header of its column (row -1). A cell of a column the
// operator does not see is announced as hidden, without its text or place.
class ListCellAccessible : public PartAccessible, public QAccessibleTableCellInterface {
public:
    // Row -1 is the column's header cell.
    ListCellAccessible(QTreeView* view, int row, int column)
        : PartAccessible(view), view_(view), row_(row), column_(column) {}

    bool isValid() const override {
        const QAbstractItemModel* model = view_ ? view_->model() : nullptr;
        // Valid while the view exists and has a model, and while the column and row are still
        // within the root's counts; row -1 always passes the row test.
        return model && column_ < model->columnCount(view_->rootIndex()) &&
               row_ < model->rowCount(view_->rootIndex());
    }
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    bool shown() const { return isValid() && columnShown(*view_, column_); }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // A header cell is also invisible while the header is hidden; header cells and invisible
        // cells return here without selection or focus states.
        s.invisible = !shown() || !view_->isVisible() || (row_ < 0 && view_->header()->isHidden());
        if (row_ < 0 || s.invisible)
            return s;
        const QModelIndex i = index();
        // Offscreen when the cell's rectangle does not meet the viewport, for example after it has
        // been scrolled out of view.
        s.offscreen = !view_->viewport()->rect().intersects(view_->visualRect(i));
        const QItemSelectionModel* selection = view_->selectionModel();
        // Selectability follows the view's selection mode, not per-item flags.
        s.selectable = view_->selectionMode() != QAbstractItemView::NoSelection;
        s.selected = selection && selection->isSelected(i);
        s.focusable = true;
        s.focused = view_->hasFocus() && view_->currentIndex() == i;
        return s;
    }

    QRect rect() const override {
        if (!shown())
            return {};
        if (row_ < 0) {
            const QHeaderView* header = view_->header();
            // The section position is given in header coordinates, so the rectangle is mapped
            // through the header rather than through the viewport.
            const QRect r(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                          header->height());
            return {header->mapToGlobal(r.topLeft()), r.size()};
        }
        const QRect r = view_->visualRect(index());
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }

    QString text(QAccessible::Text t) const override {
        // Only the name and the description carry text, and a cell in a hidden column has neither.
        if (!shown() || (t != QAccessible::Name && t != QAccessible::Description))
            return {};
        if (row_ < 0)
            return t == QAccessible::Name
                       ? view_->model()->headerData(column_, Qt::Horizontal).toString()
                       : QString();
        const QModelIndex i = index();
        // A cell the operator sees cut is described by its whole text, as its tooltip shows it.
        if (t == QAccessible::Description)
            return cellCut(*view_, i) ? i.data(Qt::DisplayRole).toString() : QString();
        // The name prefers the model's AccessibleTextRole and falls back to the display text when
        // that is empty.
        const QString spoken = i.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? i.data(Qt::DisplayRole).toString() : spoken;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // As a cell of the table of the columns shown.
    bool isSelected() const override { return state().selected; }
    // Defined after ListAccessible because it uses the list's child numbering.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        // The position among the shown columns, or -1 when the column is not shown or the view is
        // gone: with shown {2, 0, 1}, column 0 answers 1.
        return view_ ? static_cast<int>(shownColumns(*view_).indexOf(column_)) : -1;
    }
    // The model row; header cells answer -1.
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int row() const { return row_; }
    int column() const { return column_; }

private:
    // Dereferences view_ and its model, so every caller checks isValid() or shown() first.
    QModelIndex index() const { return view_->model()->index(row_, column_, view_->rootIndex()); }

    QPointer<QTreeView> view_;
    int row_;
    int column_;
};

// A list view (the module's are flat). Its children are numbered as the toolkit's own view
// numbers them in the focus and selection events it sends: the header row first, then a row
// after another, every column of the model in each, so that an event names the cell it is about.
// Cells of columns out of sight are there but announced as hidden; the table the list also
// offers has the shown columns only. A list kept out of sight as the page's working list (the
// slots written through it) offers no rows and no column headers (the descriptors' raw names).
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListAccessible(QTreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {}
    ~ListAccessible() override { forgetCells(); }

    QTreeView* view() const { return static_cast<QTreeView*>(widget()); }
    // True when the view, or an ancestor below its window, is hidden; whether the window itself is
    // shown does not count.
    bool outOfSight() const { return !view()->isVisibleTo(view()->window()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (outOfSight())
            s.invisible = true;
        return s;
    }

    int childCount() const override {
        // With 3 rows, a visible header and 4 model columns there are (3 + 1) × 4 = 16 children,
        // and indexes 0 to 3 are header cells.
        return outOfSight() ? 0 : (rows() + headerRows()) * modelColumns();
    }

    QAccessibleInterface* child(int index) const override {
        const int columns = modelColumns();
        if (index < 0 || index >= childCount() || columns == 0)
            return nullptr;
        // With 4 columns and a header, index 9 gives row 9 / 4 − 1 = 1 and column 9 % 4 = 1.
        return cell(index / columns - headerRows(), index % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // The child is looked up in the cache by pointer. cells_ only ever holds
        // ListCellAccessible objects, which is why the cast below matches.
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) {
                const auto* c = static_cast<const ListCellAccessible*>(child);
                // The same numbering as child(): row 1, column 1 with 4 columns gives (1 + 1) × 4
                // + 1 = 9.
                return (c->row() + headerRows()) * modelColumns() + c->column();
            }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (outOfSight())
            return nullptr;
        // The screen point is mapped into the viewport to find the model cell; a cell in a hidden
        // column is not returned.
        const QPoint onViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = view()->indexAt(onViewport);
        if (i.isValid() && columnShown(*view(), i.column()))
            return cell(i.row(), i.column());
        const QHeaderView* header = view()->header();
        const QPoint onHeader = header->mapFromGlobal(QPoint(x, y));
        // Failing a cell, the header is tried, but only while it is shown.
        if (headerRows() && header->rect().contains(onHeader)) {
            const int column = header->logicalIndexAt(onHeader);
            if (column >= 0 && columnShown(*view(), column))
                return cell(-1, column);
        }
        return nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The table of the columns shown.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The table interface counts only the shown columns, while the children cover every model
    // column.
    int columnCount() const override {
        return outOfSight() ? 0 : static_cast<int>(shownColumns(*view()).size());
    }
    int rowCount() const override { return outOfSight() ? 0 : rows(); }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // `column` is a position among the shown columns: with shown {2, 0, 1}, column 0 is
        // logical column 2.
        const int logical = outOfSight() ? -1 : shownColumns(*view()).value(column, -1);
        return logical < 0 || row < 0 || row >= rows() ? nullptr : cell(row, logical);
    }
    QString columnDescription(int column) const override {
        const int logical = shownColumns(*view()).value(column, -1);
        return logical < 0 ? QString()
                           : view()->model()->headerData(logical, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }

    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        if (outOfSight() || !view()->selectionModel())
            return out;
        // Only indexes directly under the root and in shown columns are reported.
        for (const QModelIndex& i : view()->selectionModel()->selectedIndexes())
            if (i.parent() == view()->rootIndex() && columnShown(*view(), i.column()))
                out.append(cell(i.row(), i.column()));
        return out;
    }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedRows() const override {
        QList<int> out;
        // Loops up to rowCount(), which is 0 while the list is out of sight, so the list is empty
        // then.
        for (int row = 0; row < rowCount(); ++row)
            if (isRowSelected(row))
                out.append(row);
        return out;
    }
    bool isRowSelected(int row) const override {
        const QItemSelectionModel* selection = view()->selectionModel();
        return selection && row >= 0 && row < rowCount() &&
               selection->isRowSelected(row, view()->rootIndex());
    }
    // Lists are chosen from by rows: no column is ever selected as a whole.
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    bool selectRow(int row) override { return changeRow(row, true); }
    bool unselectRow(int row) override { return changeRow(row, false); }

    // Any model change drops the whole cache, because cells keyed by row and column may now stand
    // for other data.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

private:
    int modelColumns() const {
        return view()->model() ? view()->model()->columnCount(view()->rootIndex()) : 0;
    }
    int rows() const {
        return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
    }
    // The header adds a row of children only while it is shown.
    int headerRows() const { return view()->header()->isHidden() ? 0 : 1; }

    QAccessibleInterface* cell(int row, int column) const {
        // The key packs row + 1 into the high 32 bits, so the header row −1 becomes 0, and the
        // column into the low bits: row 2, column 3 gives (3 << 32) | 3.
        const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
        if (const QAccessible::Id id = cells_.value(key))
            return QAccessible::accessibleInterface(id);
        auto* made = new ListCellAccessible(view(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // Rows and columns numbered anew: cells made for the old numbering are let go.
    void forgetCells() {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    bool changeRow(int row, bool select) {
        QItemSelectionModel* selection = view()->selectionModel();
        const auto mode = view()->selectionMode();
        // The request is refused when there is no selection model, selection is off, or the row is
        // out of range.
        if (!selection || mode == QAbstractItemView::NoSelection || row < 0 || row >= rowCount())
            return false;
        // The row is selected through its first column with the Rows flag, so the whole row
        // changes.
        const QModelIndex first = view()->model()->index(row, 0, view()->rootIndex());
        if (!select) {
            selection->select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            return true;
        }
        // Single selection replaces what was selected; the other modes add the row to it.
        const bool single = mode == QAbstractItemView::SingleSelection;
        selection->select(
            first, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                       QItemSelectionModel::Rows);
        return true;
    }

    mutable QHash<quint64, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> ListCellAccessible::columnHeaderCells() const {
    // Header cells, hidden columns and a hidden header have no header cell to offer.
    if (!shown() || row_ < 0 || view_->header()->isHidden())
        return {};
    QAccessibleInterface* list = parent();
    if (!list)
        return {};
    // Children at 0 to columns − 1 are the header row, so child(column_) is this column's header
    // cell: column 2 maps to row 2 / columns − 1 = −1, column 2.
    return {list->child(column_)};
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Only these two class names get interfaces here; for any other class the null result leaves
    // the object to other factories and the toolkit's own.
    if (className == QLatin1String("QTabBar"))
        return new TabBarAccessible(static_cast<QTabBar*>(object));
    if (className == QLatin1String("QTreeView"))
        return new ListAccessible(static_cast<QTreeView*>(object));
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(factory);
}

} // namespace platform
