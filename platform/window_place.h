#pragma once
// Keeps a window that opens over another wholly on the screen that shows that other window:
// title bar, frame and all. Under a window manager the frame (title bar above, borders around)
// is added outside the window's own area, and a window placed from its own area alone can open
// with its title bar above the top of the screen, out of the operator's reach.
#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// Where a frame of that size goes so that it lies inside `available`: moved as little as it
// takes. A frame larger than the area keeps its top left corner (title bar, system menu) on it.
QRect placedFrame(const QRect& frame, const QRect& available);

// Every time `window` is shown, places it (a top-level window) on the available area of the
// screen that shows `anchor`'s window: first from the frame it is known or expected to have
// (the anchor's when its own is not known yet), again once the window system has framed it.
// A window larger than the area is made smaller first as far as its minimum size allows.
void keepOnScreen(QWidget& window, const QWidget& anchor);

} // namespace platform
