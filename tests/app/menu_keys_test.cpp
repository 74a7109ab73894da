// The menus from the keyboard: Alt and a menu's letter opens it, a letter in an open menu
// chooses its item, F10 opens the first menu; every menu level has letters of its own, and
// assistive tools still hear the plain captions.
#include "app/main_window.h"
#include "app/menu_items.h"
#include "tests/support/device_window.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

class MenuKeys : public test::DeviceWindow {
protected:
    void startActive() {
        start("recent");
        holdCapabilityRefresh();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The open menu (the one that has the keyboard), or null.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    static void closeMenus() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

TEST_F(MenuKeys, AltAndALetterOpensItsMenuAndF10TheFirst) {
    startActive();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } cases[] = {
        {Qt::Key_H, Qt::AltModifier, "Home1"},
        {Qt::Key_A, Qt::AltModifier, "advanced2"},
        {Qt::Key_T, Qt::AltModifier, "tools2"},
        {Qt::Key_F10, Qt::NoModifier, "Home1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        QTest::keyClick(form.get(), c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == form->menu(c.menu); }, 2000))
            << (openMenu() ? openMenu()->objectName().toStdString() : "no menu open");
        closeMenus();
    }
}

TEST_F(MenuKeys, ALetterInAnOpenMenuChoosesItsItemAndOpensItsSubmenu) {
    startActive();
    // Home: "Wireless" by its letter.
    QSignalSpy wireless(form->menuItem("hWirelessBand1"), &QAction::triggered);
    app::setPageFactories({}); // no page opens: the choice alone is seen
    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == form->menu("Home1"); }, 2000));
    QTest::keyClick(openMenu(), Qt::Key_W);
    EXPECT_EQ(wireless.count(), 1);
    closeMenus();
    // Advanced \ Filter: a submenu by its letter, then its item.
    QSignalSpy partition(form->menuItem("WirelessPatrition1"), &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == form->menu("advanced2"); }, 2000));
    QTest::keyClick(openMenu(), Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == form->menu("adFilters2"); }, 2000));
    QTest::keyClick(openMenu(), Qt::Key_P);
    EXPECT_EQ(partition.count(), 1);
    closeMenus();
}

TEST_F(MenuKeys, EveryMenuLevelHasALetterPerEntryAndAssistiveToolsHearTheCaptions) {
    start("recent");
    QList<QWidget*> levels{form->menuBar()};
    for (QMenu* menu : form->findChildren<QMenu*>())
        levels << menu;
    for (QWidget* level : levels) {
        SCOPED_TRACE(level->objectName().toStdString());
        QSet<QString> letters;
        for (QAction* action : level->actions()) {
            if (action->isSeparator())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << action->objectName().toStdString();
            EXPECT_FALSE(letters.contains(mnemonic.toString()))
                << action->objectName().toStdString() << " " << mnemonic.toString().toStdString();
            letters.insert(mnemonic.toString());
        }
        // As the menu's accessible children: the plain captions.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(level);
        ASSERT_TRUE(accessible);
        int checked = 0;
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* child = accessible->child(i);
            const auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
            if (!action || action->objectName().isEmpty())
                continue;
            EXPECT_EQ(child->text(QAccessible::Name),
                      app::menuCaption(action->objectName().toStdString()));
            ++checked;
        }
        EXPECT_EQ(checked > 0, !level->actions().isEmpty());
    }
    // The paths (kw9100-settings' section names) are the captions joined, without letters.
    EXPECT_STREQ(app::menuEntry("WirelessPatrition1").path, "Advanced \\ Filter \\ WLAN Partition");
    EXPECT_STREQ(app::menuEntry("WLAN80211G1").path, "Status \\ Stats \\ WLAN 802.11G");
    for (const app::MenuEntry& entry : app::kMenuEntries)
        EXPECT_FALSE(QString::fromUtf8(entry.path).contains(u'&')) << entry.name;
}

} // namespace
