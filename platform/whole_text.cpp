#include "platform/whole_text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolTip>

namespace platform {

bool cellCut(const QAbstractItemView& view, const QModelIndex& index) {
    if (!index.isValid() || index.data(Qt::DisplayRole).toString().isEmpty())
        return false;
    return view.visualRect(index).width() < view.sizeHintForIndex(index).width();
}

namespace {

// Shows `text` for the help event when it is cut; otherwise leaves the event to its widget.
bool showWhole(QHelpEvent& help, QWidget& widget, const QString& text, bool cut,
               const QRect& area) {
    if (!cut)
        return false;
    QToolTip::showText(help.globalPos(), text, &widget, area);
    return true;
}

class CutCellTips : public QObject {
public:
    static constexpr char kName[] = "CutCellTips";

    explicit CutCellTips(QAbstractItemView& view) : QObject(&view), view_(view) {
        setObjectName(QLatin1String(kName));
        view.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != view_.viewport())
            return false;
        auto& help = static_cast<QHelpEvent&>(*event);
        const QModelIndex index = view_.indexAt(help.pos());
        // A cell shown whole is left to the list (a tooltip of its own, or none).
        return showWhole(help, *view_.viewport(), index.data(Qt::DisplayRole).toString(),
                         cellCut(view_, index), view_.visualRect(index));
    }

private:
    QAbstractItemView& view_;
};

// Where a status bar writes its message: its width less the margins and the size grip.
constexpr int kMessageMargins = 18;

class CutMessageTip : public QObject {
public:
    static constexpr char kName[] = "CutMessageTip";

    explicit CutMessageTip(QStatusBar& bar) : QObject(&bar), bar_(bar) {
        setObjectName(QLatin1String(kName));
        bar.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != &bar_)
            return false;
        const QString message = bar_.currentMessage();
        const bool cut =
            bar_.fontMetrics().horizontalAdvance(message) > bar_.width() - kMessageMargins;
        return showWhole(static_cast<QHelpEvent&>(*event), bar_, message, cut, bar_.rect());
    }

private:
    QStatusBar& bar_;
};

} // namespace

void showCutCellsWhole(QAbstractItemView& view) {
    // Once per view (the helpers are plain objects: found by name).
    if (!view.findChild<QObject*>(QLatin1String(CutCellTips::kName), Qt::FindDirectChildrenOnly))
        new CutCellTips(view); // a child of the view
}

void showCutMessageWhole(QStatusBar& bar) {
    if (!bar.findChild<QObject*>(QLatin1String(CutMessageTip::kName), Qt::FindDirectChildrenOnly))
        new CutMessageTip(bar); // a child of the bar
}

EndKeepingLabel::EndKeepingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

bool EndKeepingLabel::cut() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool EndKeepingLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        showWhole(static_cast<QHelpEvent&>(*event), *this, text(), cut(), rect()))
        return true;
    return QLabel::event(event);
}

void EndKeepingLabel::paintEvent(QPaintEvent* event) {
    if (!cut())
        return QLabel::paintEvent(event);
    // As the label paints a plain text, with the middle of the text left out.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        int(QStyle::visualAlignment(direction, alignment())) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), shown, foregroundRole());
}

} // namespace platform
