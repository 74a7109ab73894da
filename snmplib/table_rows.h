#pragma once
// The rows a table walk read, held by the request that walked them: each row the texts of the
// list's variables, by variable index. A list the operator sees shows them; a page that needs a
// row's cells (a slot to write, an address to compare) reads them here, never back from a list.
#include <QString>
#include <QStringList>
#include <vector>

class QvSNMPVarList;

namespace qv {

class TableRows {
public:
    void clear() { rows_.clear(); }
    // The variables' current texts as the next row.
    void add(const QvSNMPVarList& vars);

    int count() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // The text of variable `index` in row `row`; empty outside the rows or the list.
    QString cell(int row, int index) const;
    // Variable `index` of every row, in row order.
    QStringList column(int index) const;
    // The first row whose variable `index` holds `text`; -1 when none does.
    int find(int index, const QString& text) const;
    // Row `row`'s texts back into the variables (nothing outside the rows).
    void load(int row, QvSNMPVarList& vars) const;

private:
    std::vector<QStringList> rows_;
};

} // namespace qv
