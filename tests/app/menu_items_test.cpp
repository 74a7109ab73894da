// The menu list: the main window's menus built from it with its captions, and the pages a device
// has, as the menu rules decide them over its flags when each menu first opens.
#include "app/main_window.h"
#include "app/menu_items.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QHash>
#include <QTemporaryDir>

namespace {

TEST(MenuItems, TheMainWindowsMenusAreTheListsWithItsCaptions) {
    QTemporaryDir dir;
    // The previous working directory is kept for the restore at the end; the window runs with the
    // temporary directory as its working directory.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    test::ScriptedPrompter prompter; // no arguments: the window refuses to start, menus built
    TMainForm form({});
    // Every menu list entry must exist as an action, carry menuText as its text, and give
    // menuCaption once its accelerator ampersands are removed.
    for (const app::MenuEntry& entry : app::kMenuEntries) {
        SCOPED_TRACE(entry.name);
        const QAction* item = form.menuItem(entry.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), app::menuText(entry.name));
        EXPECT_EQ(QString(item->text()).remove(u'&'), app::menuCaption(entry.name));
    }
    // Captions are found by entry name, which need not spell the caption's words.
    EXPECT_EQ(app::menuCaption("WirelessPatrition1"), "WLAN Partition");
    EXPECT_EQ(app::menuCaption("Home1"), "Home");
    // Letters in menu order: the first of a word that is free at its level, else another.
    EXPECT_EQ(app::menuText("Home1"), "&Home");
    // Home and Help both start with H at the top level; Home comes first in menu order and takes
    // it, so Help takes its next letter, e.
    EXPECT_EQ(app::menuText("Help1"), "H&elp");
    EXPECT_EQ(app::menuText("WirelessPatrition1"), "WLAN &Partition");
    EXPECT_EQ(app::menuText("Ad_MultiSSID"), "Multi-&SSID");
    EXPECT_EQ(app::menuText("SNTP1"), "S&NTP");
    QDir::setCurrent(saved);
}

// Builds capabilities by answering each flag with its text, then returns the page of every device
// page in the order devicePages yields them. byName is dereferenced, so each key must name a known
// flag.
QStringList pagesOf(const QHash<QString, QString>& flags, std::optional<QString> clientInfo) {
    rules::Capabilities caps;
    for (auto at = flags.begin(); at != flags.end(); ++at)
        caps.answer(*rules::flags::byName(at.key()), at.value());
    QStringList pages;
    for (const app::DevicePage& p : app::devicePages(caps, clientInfo))
        pages << p.page;
    return pages;
}

TEST(MenuItems, APagesDeviceIsWhatItsMenusOffer) {
    // Pages expected in every case unless the case lists them under lacks.
    const QStringList always{"Information", "TFM_Wirless", "TFM_LanCfg", "TFM_Performace",
                             "TFM_WMACACL", "TFM_WPart",   "TFM_DHCP",   "TFM_Sytem",
                             "TFM_CfgFile", "TFM_DevInfo", "TFM_Static"};
    struct Case {
        const char* name;
        QHash<QString, QString> flags;
        std::optional<QString> clientInfo;
        QStringList has;
        QStringList lacks;
    };
    // Each case lists only what it checks beyond always; in the last, the 1.x firmware text alone
    // brings client information with no clientInfo value.
    const Case cases[] = {
        {"no flags at all",
         {},
         std::nullopt,
         {"TFM_ModeCFG", "TFM_Encrypt", "TFM_Admin", "TFM_Firmware", "TFM_Misc"},
         {"TFM_Group", "TFM_RogueForm", "TSNTPForm", "TClientInformation", "TLogForm",
          "TFM_Ethernet", "TFM_MultiSSIDNewForm", "TFM_MultiSSIDForm"}},
        {"multi-SSID, grouping, SSL, SNTP, syslog, client info",
         {{"ifMultiSSID_Edit", "1"},
          {"NewMultiSupport", "1"},
          {"Ed_Grouping", "1"},
          {"Ed_ManagerIP", "1"},
          {"Ed_SSLSupport", "1"},
          {"Ed_spSNTP", "1"},
          {"SyslogSupport", "1"},
          {"Ed_Rogue", "1"},
          {"Ed_Ethernet", "1"}},
         QString("1"),
         {"TFM_MultiSSIDNewForm", "TFM_Group", "TFM_Admin2", "TFM_FirewareSSL", "TSNTPForm",
          "TLogForm", "TFM_LogSet", "TClientInformation", "TFM_RogueForm", "TFM_Ethernet"},
         {"TFM_ModeCFG", "TFM_Encrypt", "TFM_Misc", "TFM_Admin", "TFM_Firmware"}},
        // A rule that leaves an item as it is leaves it shown; a hidden submenu hides its items.
        {"flags that leave items, statistics not supported",
         {{"Ed_Rogue", "2"},
          {"Ed_Grouping", "2"},
          {"SyslogSupport", "2"},
          {"Ed_PacketStatNotSupport", "1"},
          {"Ed_Ethernet", "1"},
          {"ifMultiSSID_Edit", "1"},
          {"NewMultiSupport", "0"}},
         std::nullopt,
         {"TFM_RogueForm", "TFM_Group", "TLogForm", "TFM_LogSet", "TFM_MultiSSIDForm"},
         {"TFM_Ethernet", "TFM_Static", "TClientInformation"}},
        {"firmware 1.x without the client-info flag",
         {{"Ed_FwVer", "v1.12"}},
         std::nullopt,
         {"TClientInformation"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList pages = pagesOf(c.flags, c.clientInfo);
        // Members of always are checked only where the case does not list them as lacking, as the
        // statistics case does with TFM_Static.
        for (const QString& page : always) {
            if (!c.lacks.contains(page)) {
                EXPECT_TRUE(pages.contains(page)) << page.toStdString();
            }
        }
        for (const QString& page : c.has)
            EXPECT_TRUE(pages.contains(page)) << page.toStdString();
        for (const QString& page : c.lacks)
            EXPECT_FALSE(pages.contains(page)) << page.toStdString();
        // removeDuplicates works on a copy and returns how many it removed, so 0 means no page
        // appears twice.
        EXPECT_EQ(QStringList(pages).removeDuplicates(), 0);
    }
    // In menu order, each with its menu path.
    const auto pages = app::devicePages(rules::Capabilities{}, std::nullopt);
    ASSERT_FALSE(pages.empty());
    EXPECT_STREQ(pages.front().item->path, "Home \\ Information");
    EXPECT_STREQ(pages.back().item->path, "Status \\ Stats \\ WLAN 802.11G");
}

} // namespace
