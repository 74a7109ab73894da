#include "binding/list_view_rows.h"

#include "platform/whole_text.h"
#include "snmplib/varlist.h"

#include <algorithm>
#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

namespace qv {

namespace {

// A QTreeWidget starts with one untitled column ("1"); that is no column a page designed.
int designedColumns(const QTreeWidget& lv) {
    if (lv.columnCount() == 1 && lv.headerItem()->text(0) == QLatin1String("1"))
        return 0;
    return lv.columnCount();
}

// Widens a shown column to the texts of the rows that come or change in it, as they come: a
// column never cuts what the device sent (a MAC address, a security kind). Only those rows are
// measured, so a walk that adds its rows one by one costs no more per row as the list grows.
class FitWhenFilled : public QObject {
public:
    static constexpr char kName[] = "FitWhenFilled";

    explicit FitWhenFilled(QTreeWidget& lv) : QObject(&lv), lv_(lv) {
        setObjectName(QLatin1String(kName));
        QAbstractItemModel* model = lv.model();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    widen(parent, first, last, 0, lv_.columnCount() - 1);
                });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    widen(from.parent(), from.row(), to.row(), from.column(), to.column());
                });
    }

private:
    void widen(const QModelIndex& parent, int first, int last, int left, int right) {
        const QAbstractItemModel* model = lv_.model();
        for (int c = std::max(left, 0); c <= right; ++c) {
            if (lv_.isColumnHidden(c))
                continue;
            int needed = lv_.columnWidth(c);
            for (int r = first; r <= last; ++r)
                needed = std::max(needed, lv_.sizeHintForIndex(model->index(r, c, parent)).width());
            if (needed > lv_.columnWidth(c))
                lv_.setColumnWidth(c, needed);
        }
    }

    QTreeWidget& lv_;
};

} // namespace

std::vector<int> ColumnOrder(const QvSNMPVarList& vars) {
    std::vector<int> order;
    for (int i = 0; i < vars.count(); ++i) {
        if (vars.hiddenColumn(i))
            order.push_back(i);
    }
    for (int i = 0; i < vars.count(); ++i) {
        if (vars.shownColumn(i))
            order.push_back(i);
    }
    return order;
}

void PrepareListView(QTreeWidget& lv) {
    lv.setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv.setSelectionBehavior(QAbstractItemView::SelectRows);
    lv.setSelectionMode(QAbstractItemView::SingleSelection);
    lv.setRootIsDecorated(false);
    lv.setItemsExpandable(false);
    lv.setAllColumnsShowFocus(true);
    lv.setUniformRowHeights(true);
    lv.setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight);"
                                    " border-bottom: 1px solid palette(midlight); }"));
    QPalette p = lv.palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    lv.setPalette(p);
    platform::showCutCellsWhole(lv);
    // Once per list (a plain object: found by name).
    if (!lv.findChild<QObject*>(QLatin1String(FitWhenFilled::kName), Qt::FindDirectChildrenOnly))
        new FitWhenFilled(lv); // a child of the list view
}

void MakeColumns(QTreeWidget& lv, const QvSNMPVarList& vars) {
    const std::vector<int> order = ColumnOrder(vars);
    if (designedColumns(lv) >= static_cast<int>(order.size()))
        return;
    QStringList captions;
    for (int i : order)
        captions << vars.item(i).name;
    lv.setColumnCount(0);
    lv.setHeaderLabels(captions);
    const int hidden = vars.CountHidden();
    for (int c = 0; c < static_cast<int>(order.size()); ++c) {
        if (c < hidden) {
            lv.setColumnWidth(c, 0);
            lv.setColumnHidden(c, true);
        } else {
            lv.setColumnHidden(c, false);
            lv.resizeColumnToContents(c);
        }
    }
}

void AddRow(QTreeWidget& lv, const QvSNMPVarList& vars, const std::optional<QString>& caption) {
    auto* row = new QTreeWidgetItem(&lv); // owned by the list view
    int column = 0;
    for (int i : ColumnOrder(vars)) {
        row->setText(column, column == 0 && caption ? *caption : vars.item(i).value);
        ++column;
    }
}

void LoadSelectedRow(const QTreeWidget& lv, QvSNMPVarList& vars) {
    const QList<QTreeWidgetItem*> selected = lv.selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* row = selected.first();
    int column = 0;
    for (int i : ColumnOrder(vars)) {
        if (column >= lv.columnCount())
            break;
        vars.item(i).value = row->text(column);
        ++column;
    }
}

} // namespace qv
