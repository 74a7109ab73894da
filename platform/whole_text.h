#pragma once
// Texts a window has no room for: a list's cell narrower than its text, a status line shorter
// than its message. The text itself is never cut (assistive tools read it whole from the cell or
// the label); what the operator sees is cut, and pointing at it shows the whole text as a
// tooltip.
#include <QLabel>

class QAbstractItemView;
class QModelIndex;
class QStatusBar;

namespace platform {

// Whether the cell shows less than its whole text (its column narrower than the text needs).
bool cellCut(const QAbstractItemView& view, const QModelIndex& index);

// A cell shown cut offers its whole text as its tooltip.
void showCutCellsWhole(QAbstractItemView& view);
// A status bar's message shown cut offers its whole text as the bar's tooltip.
void showCutMessageWhole(QStatusBar& bar);

// A one-line label that keeps both ends of a text it has no room for ("Get: (SNMP...d at
// 12:02:04 PM."): the time at the end of a status line is what tells an old line from a new one.
// text() stays whole; cut, the whole text is its tooltip.
class EndKeepingLabel : public QLabel {
    Q_OBJECT

public:
    explicit EndKeepingLabel(QWidget* parent = nullptr);

    // Whether the text is shown cut at the label's present width.
    bool cut() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
