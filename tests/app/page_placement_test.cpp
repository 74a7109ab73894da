// A page opened from the menus lies wholly on the screen that shows the main window, title bar
// included, wherever it would have opened.
#include "app/main_window.h"
#include "tests/support/device_window.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QScreen>

namespace {

class PagePlacement : public test::DeviceWindow {
protected:
    void TearDown() override {
        app::setPageFactories(saved_);
        DeviceWindow::TearDown();
    }

    struct Opened {
        QRect frame;
        QSize size; // of the page's own area
        QRect available;
    };

    // Opens "Tools \ System" as a dialog of `size` (fixed when `fixed`) that would open at
    // `at`; returns where its frame lay while it was open and the main window's screen's area.
    Opened openAt(QPoint at, QSize size, bool fixed) {
        Opened opened;
        app::setPageFactories({{"TFM_Sytem", [&](QWidget* owner) {
                                    auto page = std::make_unique<QDialog>(owner);
                                    page->setMinimumSize(fixed ? size : QSize(120, 80));
                                    page->resize(size);
                                    page->move(at);
                                    QDialog* raw = page.get();
                                    QMetaObject::invokeMethod(
                                        raw,
                                        [raw, &opened] {
                                            opened.frame = raw->frameGeometry();
                                            opened.size = raw->size();
                                            raw->reject();
                                        },
                                        Qt::QueuedConnection);
                                    return page;
                                }}});
        form->menuItem("tSystem2")->trigger();
        opened.available = form->screen()->availableGeometry();
        return opened;
    }

    QHash<QString, app::PageFactory> saved_ = app::pageFactories();
};

TEST_F(PagePlacement, APageThatWouldStickOutOpensWhollyOnTheMainWindowsScreen) {
    start("recent");
    const QRect screen = form->screen()->availableGeometry();
    const QSize size(300, 200);
    const struct {
        const char* where;
        QPoint at;
    } cases[] = {
        {"above", {100, screen.top() - 120}},
        {"left", {screen.left() - 150, 100}},
        {"right", {screen.right() - 100, 100}},
        {"below", {100, screen.bottom() - 50}},
        {"beyond a corner", {screen.right() + 40, screen.bottom() + 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Opened opened = openAt(c.at, size, true);
        EXPECT_TRUE(opened.available.contains(opened.frame))
            << opened.frame.x() << "," << opened.frame.y() << " in " << opened.available.width()
            << "x" << opened.available.height();
        EXPECT_EQ(opened.size, size); // moved, not squeezed
    }
    // A page already on the screen stays where it opens.
    const QPoint inside(screen.left() + 40, screen.top() + 30);
    EXPECT_EQ(openAt(inside, size, true).frame.topLeft(), inside);
}

TEST_F(PagePlacement, APageLargerThanTheScreenShrinksToItOrKeepsItsTitleBarOnIt) {
    start("recent");
    const QRect screen = form->screen()->availableGeometry();
    const QSize larger = screen.size() + QSize(200, 150);
    // One that may shrink fits the screen.
    const Opened shrunk = openAt({-50, -50}, larger, false);
    EXPECT_TRUE(shrunk.available.contains(shrunk.frame));
    // One that may not keeps its title bar and its left edge on the screen.
    const Opened fixed = openAt({-50, -50}, larger, true);
    EXPECT_EQ(fixed.frame.topLeft(), fixed.available.topLeft());
}

} // namespace
