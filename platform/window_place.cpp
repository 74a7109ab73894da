#include "platform/window_place.h"

#include <algorithm>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

QRect placedFrame(const QRect& frame, const QRect& available) {
    QRect placed = frame;
    // Right and bottom first, so that a frame larger than the area ends at its top left.
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

namespace {

// The frame around a window's own area; empty while the window system has not framed it.
QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void place(QWidget& window, const QWidget& anchor) {
    const QWidget* anchorWindow = anchor.window();
    const QScreen* screen = anchorWindow->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A window not framed yet will have the frame its anchor has: same window manager.
    QMargins margins = frameMargins(window);
    if (margins.isNull())
        margins = frameMargins(*anchorWindow);
    const QSize room = available.size().shrunkBy(margins);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::max(std::min(window.width(), room.width()), window.minimumWidth()),
                      std::max(std::min(window.height(), room.height()), window.minimumHeight()));
    const QRect inner = window.geometry();
    const QRect frame = inner.marginsAdded(margins);
    const QRect placed = placedFrame(frame, available);
    if (placed == frame)
        return;
    // move() takes the frame's corner as far as the window system knows the frame: a frame
    // it does not know yet is where the window's own area begins.
    window.move(window.pos() + (placed.topLeft() - frame.topLeft()));
}

// Follows one window's showing: its Show (placed before it appears, Qt's own centring done)
// and its first exposure after each (placed again with the frame the window manager gave it).
class KeepOnScreen : public QObject {
public:
    KeepOnScreen(QWidget& window, const QWidget& anchor)
        : QObject(&window), window_(&window), anchor_(&anchor) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_ || !anchor_)
            return false;
        if (watched == window_ && event->type() == QEvent::Show) {
            // The widget hears of its showing before the dialog centres itself; its window
            // hears of it after that, before it appears.
            if (QWindow* handle = window_->windowHandle(); handle && handle != watching_) {
                handle->installEventFilter(this);
                watching_ = handle;
            }
        } else if (watched == watching_ && event->type() == QEvent::Show) {
            place(*window_, *anchor_);
            framed_ = false;
        } else if (watched == watching_ && event->type() == QEvent::Expose && !framed_ &&
                   watching_->isExposed()) {
            framed_ = true;
            place(*window_, *anchor_);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPointer<const QWidget> anchor_;
    QPointer<QWindow> watching_;
    bool framed_ = false;
};

} // namespace

void keepOnScreen(QWidget& window, const QWidget& anchor) {
    new KeepOnScreen(window, anchor); // a child of the window
}

} // namespace platform
