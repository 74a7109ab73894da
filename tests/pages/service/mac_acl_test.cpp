// "Advanced \ Wireless MAC ACL" against the simulated device: the list as the device holds it,
// the checks of a new address, adding into a free slot, deleting, a full list, a refused slot
// write and the restart that follows only a delete the device took.
#include "pages/service/mac_acl.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/page_window.h"
#include "tests/support/wait_watcher.h"

#include <QStatusBar>
#include <QTreeWidget>

namespace {

using test::devMibOid;

// Access control value. In these tests Accept writes 1, Reject writes 2, and Disable writes 3.
const QString kAccess = devMibOid("2.4.1.1.1.0");
// SET of MAC slot n; the expected MACs are written as twelve hex digits.
QString slot(int n) {
    return devMibOid("2.4.2.1.2.1." + QString::number(n));
}

// Fixture for the MAC ACL page. It waits for the slot listing and reads back the visible rows, the
// SETs and the status bar.
class MacAcl : public test::PageWindow<TFM_WMACACL> {
protected:
    // before holds simulator commands run before the page opens, used to define slot or access
    // values.
    void open(const QString& profile = "recent", const QStringList& before = {}) {
        openOn(profile, before, [&] { return slotsIdle(); });
    }
    bool slotsIdle() const { return !page->slotsBusy() && !page->exchangesOutstanding(); }
    // Fails the test if the slot exchanges are not idle within the limit given to waitUntil.
    void waitForSlots() {
        ASSERT_TRUE(kwtest::SimDevice::waitUntil([&] { return slotsIdle(); }, 10000));
    }
    // Each row as its number and MAC, so the whole list is compared in one assertion.
    QStringList shown() const {
        QStringList rows;
        for (int i = 0; i < page->ui->LV_UerMACAddress->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = page->ui->LV_UerMACAddress->topLevelItem(i);
            rows << row->text(0) + " " + row->text(1);
        }
        return rows;
    }
    QStringList macSets() const { return sets({"2.4.2"}); }
    // Selects by visible text; an unknown text leaves index -1.
    void choose(const QString& access) {
        page->ui->CB_FilterCtrl->setCurrentIndex(page->ui->CB_FilterCtrl->findText(access));
    }
    QString status() const { return page->ui->StatusBar1->currentMessage(); }

    test::WaitWatcher waits;
};

TEST_F(MacAcl, ShowsTheUsedSlotsNumberedAndTheFilterOff) {
    open();
    EXPECT_EQ(page->windowTitle(), "Advanced \\ Wireless MAC ACL");
    EXPECT_EQ(page->ui->CB_FilterCtrl->currentText(), "Disable");
    EXPECT_FALSE(page->ui->Ed_MacAdd->isEnabled());
    EXPECT_EQ(shown(), (QStringList{"1 000F3D0000C1", "2 000F3D0000C3"}));
    // All eight slots are held, while only the two used ones are listed.
    EXPECT_EQ(page->slotRows(), 8);
    EXPECT_EQ(page->ui->LV_UerMACAddress->headerItem()->text(1), "MAC Address");
    EXPECT_EQ(status(), "Get OK!");
    EXPECT_TRUE(page->ui->Bt_Apply->isEnabled());
    EXPECT_TRUE(page->ui->Bt_Del->isEnabled());
    EXPECT_FALSE(page->ui->CB_Band->isEnabled());
    EXPECT_EQ(page->ui->CB_Band->currentText(), "IEEE802.11g");
    EXPECT_EQ(page->ui->La_MacAdd->buddy(), page->ui->Ed_MacAdd);

    choose("Accept");
    EXPECT_TRUE(page->ui->Ed_MacAdd->isEnabled());
}

// The slots written through the hidden list are no business of a screen reader: its columns
// (the descriptors' raw names) are not announced; the visible list's captions are.
TEST_F(MacAcl, TheHiddenSlotListIsNotAnnounced) {
    open();
    for (const test::AccessibleNode& node : test::accessibleTree(page.get()))
        EXPECT_FALSE(node.name.startsWith("adEthernetFilter")) << node.name.toStdString();
    EXPECT_TRUE(test::findAccessible(page.get(), QAccessible::ColumnHeader, "MAC Address").showing);
}

TEST_F(MacAcl, RefusesAddressesThatCannotBeAddedAfterWritingTheAccessControl) {
    open();
    struct Case {
        const char* mac;
        const char* caption;
        const char* message;
    };
    // Lengths 11 and 13 fail the length check. An all-zero MAC and any non-hex digit are refused
    // next. An existing MAC is refused in either letter case.
    const Case cases[] = {
        {"00112233445", "Error", "The length is 12 in MAC Address."},
        {"0011223344556", "Error", "The length is 12 in MAC Address."},
        {"000000000000", "Warning", "Please input a valid MAC Address."},
        {"00112233445G", "Warning", "Please input  Hexadecimal digits!"},
        {"00-11-22-33-", "Warning", "Please input  Hexadecimal digits!"},
        {"000f3d0000c1", "Warning", "Reject: The MAC already exists "},
        {"000F3D0000C3", "Warning", "Reject: The MAC already exists "},
    };
    // Reject is written before the address is checked, so every case's journal holds access
    // control 2 even though the MAC is refused.
    choose("Reject");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mac);
        sim->clearJournal();
        prompter.shown.clear();
        page->ui->Ed_MacAdd->setText(c.mac);
        page->ui->Bt_Apply->click();
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].caption, c.caption);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(macSets(), QStringList{kAccess + "=2"});
        EXPECT_FALSE(page->slotsBusy());
    }
}

TEST_F(MacAcl, AddsIntoTheFirstFreeSlotAndListsAgain) {
    open();
    choose("Accept");
    page->ui->Ed_MacAdd->setText("0011223344aa");
    page->ui->Bt_Apply->click();
    waitForSlots();
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join("; ").toStdString();
    // The lower-case MAC goes to slot 2, the first free one, in upper case. The list then numbers
    // it between slot 1's and slot 3's entries.
    EXPECT_EQ(macSets(), (QStringList{kAccess + "=1", slot(2) + "=0011223344AA"}));
    EXPECT_EQ(shown(), (QStringList{"1 000F3D0000C1", "2 0011223344AA", "3 000F3D0000C3"}));
    EXPECT_EQ(status(), "Get OK!");
    EXPECT_TRUE(waits.seen.isEmpty()); // saved later by the operator
}

TEST_F(MacAcl, WithTheFilterOffOnlyTheAccessControlIsWritten) {
    open("early");
    // Force-enabled to show that with the filter off the typed MAC is not written.
    page->ui->Ed_MacAdd->setEnabled(true);
    page->ui->Ed_MacAdd->setText("0011223344AA");
    page->ui->Bt_Apply->click();
    // The access control only, then the wait dialog's restart (4) on this device without save.
    EXPECT_EQ(macSets(), (QStringList{kAccess + "=3", devMibOid("3.3.5.0=4")}));
    EXPECT_EQ(status(), "Set OK!");
    EXPECT_EQ(waits.seen.size(), 1);
}

TEST_F(MacAcl, AFullListRefusesAddWithoutOverwritingASlot) {
    QStringList fill;
    for (int n : {2, 4, 5, 6, 7, 8})
        fill << QStringLiteral("define devMib.2.4.2.1.2.1.%1 hex rw 00000000000%1 size=6").arg(n);
    open("recent", fill);
    ASSERT_EQ(shown().size(), 8);
    choose("Accept");
    page->ui->Ed_MacAdd->setText("0011223344AA");
    page->ui->Bt_Apply->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "The MAC address list is full.");
    // Only the access control is written. No slot is overwritten, and the slot exchange is idle
    // again.
    EXPECT_EQ(macSets(), QStringList{kAccess + "=1"});
    EXPECT_FALSE(page->slotsBusy());
}

TEST_F(MacAcl, DeleteClearsTheSlotOfTheSelectedAddressOnly) {
    open();
    // Nothing selected: nothing written.
    page->ui->Bt_Del->click();
    EXPECT_TRUE(macSets().isEmpty());

    // A row whose address no slot holds (the device changed meanwhile): nothing written.
    QTreeWidgetItem* second = page->ui->LV_UerMACAddress->topLevelItem(1);
    const QString held = second->text(1);
    second->setText(1, "00AABBCCDDEE");
    page->ui->LV_UerMACAddress->setCurrentItem(second);
    page->ui->Bt_Del->click();
    EXPECT_TRUE(macSets().isEmpty());
    EXPECT_FALSE(page->slotsBusy());

    // Restoring the text lets the still-selected row match slot 3, whose MAC is then zeroed.
    second->setText(1, held);
    page->ui->Bt_Del->click();
    waitForSlots();
    EXPECT_EQ(macSets(), QStringList{slot(3) + "=000000000000"});
    EXPECT_EQ(shown(), QStringList{"1 000F3D0000C1"});
}

// Without save-and-activate only a delete the device took is restarted into effect. An addition
// ends with the slot write's answer: "Refresh..." and the list read again, no wait dialog and no
// restart command. A refused write leaves the list as it was and the buttons usable.
TEST_F(MacAcl, OnlyADeleteTheDeviceTookRestartsTheDevice) {
    struct Case {
        const char* name;
        bool refuse;
        bool deleting;
        int waitsAfter;
        QStringList listed; // after the write
    };
    const QStringList before = {"1 000F3D0000C1", "2 000F3D0000C3"};
    const Case cases[] = {
        {"add taken", false, false, 0, {"1 000F3D0000C1", "2 0011223344AA", "3 000F3D0000C3"}},
        {"add refused", true, false, 0, before},
        {"delete refused", true, true, 0, before},
        {"delete taken", false, true, 1, {"1 000F3D0000C3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page, form and simulator are torn down in this order, so each case starts from a
        // fresh device.
        page.reset();
        form.reset();
        sim.reset();
        open("early");
        waits.seen.clear();
        QStringList statuses;
        // Collects every status message in order, so the first one after the action can be
        // checked.
        QObject::connect(page->ui->StatusBar1, &QStatusBar::messageChanged,
                         [&](const QString& text) { statuses << text; });
        if (c.refuse) {
            // Every set under the slot table fails for the refusing cases.
            ASSERT_TRUE(sim->command("error devMib.2.4.2 5 set"));
        }
        if (c.deleting) {
            page->ui->LV_UerMACAddress->setCurrentItem(page->ui->LV_UerMACAddress->topLevelItem(0));
            page->ui->Bt_Del->click();
        } else {
            choose("Accept");
            page->ui->Ed_MacAdd->setText("0011223344AA");
            page->ui->Bt_Apply->click();
        }
        // No wait dialog before the answer.
        EXPECT_TRUE(waits.seen.isEmpty());
        waitForSlots();
        EXPECT_EQ(waits.seen.size(), c.waitsAfter);
        // The restart value is sent exactly when a wait dialog appeared.
        EXPECT_EQ(sets().join(",").contains(devMibOid("3.3.5.0=")), c.waitsAfter > 0)
            << sets().join(" | ").toStdString();
        EXPECT_TRUE(page->ui->Bt_Apply->isEnabled());
        EXPECT_TRUE(page->ui->Bt_Del->isEnabled());
        EXPECT_EQ(shown(), c.listed);
        if (c.refuse) {
            EXPECT_FALSE(statuses.contains("Refresh..."));
            EXPECT_NE(status(), "Get OK!");
        } else {
            // For a taken write, the first status after the action is "Refresh...", followed by
            // "Get OK!" once the list is read again.
            EXPECT_EQ(statuses.value(0), "Refresh...");
            EXPECT_EQ(status(), "Get OK!");
        }
    }
}

TEST_F(MacAcl, AnAccessControlOutsideItsListIsNeverWritten) {
    open("recent", {"define devMib.2.4.1.1.1.0 integer rw 7"});
    // Value 7 is not in the combo's list, so nothing is selected.
    EXPECT_EQ(page->ui->CB_FilterCtrl->currentIndex(), -1);
    page->ui->Bt_Apply->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Please select a value for Access Control.");
    EXPECT_EQ(prompter.shown[0].caption, "Error");
    // Apply refuses with an error prompt and sends no SET at all.
    EXPECT_TRUE(sets().isEmpty());
}

} // namespace
