/*
 * Runs the MAC ACL page through three requests on the device. access_ holds the filter mode.
 * slots_ walks the slot table asynchronously, keeps its rows for finding slots and writes one
 * chosen row. display_ walks the same table into the list view. closePermission_ and the two
 * buttons lock the page from listSlots until onSlotsListed, and from writeSlot until
 * onSlotWritten. A successful slot write starts listSlots again. Bt_ApplyClick writes the filter
 * mode before any address is added, and Bt_DelClick writes the free address into the slot of the
 * selected address.
 */
#include "pages/service/mac_acl.h"

#include "binding/choice.h"
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/transfer/command_step.h"
#include "rules/mac_acl.h"
#include "rules/mac_text.h"
#include "rules/messages.h"
#include "tables/mac_acl.h"

#include <utility>

using namespace tables::mac_acl;
namespace msg = rules::msg;

namespace {
const QString kRefresh = QStringLiteral("Refresh...");
} // namespace

TFM_WMACACL::TFM_WMACACL(QWidget* owner) : FormPage(owner) {
    handle(ui->CB_FilterCtrl, &QComboBox::currentIndexChanged, &TFM_WMACACL::CB_FilterCtrlChange);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_WMACACL::Bt_ApplyClick);
    handle(ui->Bt_Del, &QPushButton::clicked, &TFM_WMACACL::Bt_DelClick);
    handle(ui->Bt_Cancel, &QPushButton::clicked, &TFM_WMACACL::Bt_CancelClick);
    ui->CB_Band->addItems({QStringLiteral("IEEE802.11g"), QStringLiteral("IEEE802.11g")});
    ui->CB_Band->setCurrentIndex(0);
    QvEditHooks::of(*ui->Ed_MacAdd).setMaxLength(rules::mac_acl::kMacLength);
    FormCreate();
}

TFM_WMACACL::~TFM_WMACACL() = default;

void TFM_WMACACL::FormCreate() {
    guard([this] {
        access_ = addRequest(kAccessControl, {.status = ui->StatusBar1});
        pages::bind(*access_, {{kAccess, ui->CB_FilterCtrl}});
        access_->Refresh();

        slots_ = addRequest(
            kMacTable,
            {.kind = MVT_UMV, .keyCount = 1, .status = ui->StatusBar1, .asynchronous = true});
        pages::bind(*slots_,
                    {{kSlotIndex, ui->LA_Index}, {kSlotMac, ui->Ed_MACAddr, QStringLiteral("%h")}});
        // The slot written shows in the hidden edits; a walk shows none.
        slots_->showEachRow = false;
        // Only the end of the walk unlocks the page; listSlots locked it.
        slots_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            onSlotsListed(e);
        };
        // The answer is handled once its delivery has ended: the wait dialog may follow.
        slots_->OnSetCompleteLater(this, [this](const QvSNMPError& e) { onSlotWritten(e); });

        display_ = addRequest<New_req2Edit>(
            kMacTable,
            {.kind = MVT_UMV, .keyCount = 1, .status = ui->StatusBar1, .asynchronous = true});
        // Free slots hold rules::kFreeMac in the address column; display_ is given that text and
        // column so the list view shows only used slots.
        display_->skipText = rules::kFreeMac;
        display_->watchedIndex = kSlotMac;
        display_->AttachListView(ui->LV_UerMACAddress, false);
        listSlots();
    });
    // Sets Ed_MacAdd's enabled state to match the filter mode that was just read.
    CB_FilterCtrlChange();
}

void TFM_WMACACL::setButtons(bool enabled) {
    ui->Bt_Apply->setEnabled(enabled);
    ui->Bt_Del->setEnabled(enabled);
}

void TFM_WMACACL::listSlots() {
    closePermission_ = false;
    setButtons(false);
    pages::showStatus(ui->StatusBar1, kRefresh);
    slots_->Refresh();
    // The view is cleared and the numbering reset to 1 before each walk, so used slots are
    // numbered 1, 2, … again after every listing.
    ui->LV_UerMACAddress->clear();
    display_->rowNumber = 1;
    display_->Refresh();
}

bool TFM_WMACACL::FormCloseQuery() {
    return closePermission_ && Page::FormCloseQuery();
}

void TFM_WMACACL::CB_FilterCtrlChange() {
    ui->Ed_MacAdd->setEnabled(ui->CB_FilterCtrl->currentText() != rules::mac_acl::kFilterOff);
}

void TFM_WMACACL::onSlotsListed(const QvSNMPError& result) {
    // A failed walk is reported, and the page may be closed all the same.
    closePermission_ = true;
    setButtons(true);
    pages::showStatus(ui->StatusBar1, result.code == 0 ? QStringLiteral("Get OK!") : result.text);
}

void TFM_WMACACL::onSlotWritten(const QvSNMPError& result) {
    if (result.code != 0) {
        // The list is not read again: it still shows what the device holds.
        pages::showStatus(ui->StatusBar1, result.text);
        closePermission_ = true;
        setButtons(true);
        return;
    }
    // An addition ends with the list read again; only a delete the device took is restarted
    // into effect (every wireless station drops meanwhile).
    if (std::exchange(deleting_, false))
        pages::waitForRestartUnlessSaved(this);
    listSlots();
}

QStringList TFM_WMACACL::slotMacs() const {
    return slots_->rows.column(kSlotMac);
}

void TFM_WMACACL::writeSlot(bool deleting) {
    deleting_ = deleting;
    closePermission_ = false;
    setButtons(false);
    // refreshAfter is false because onSlotWritten lists the slots again; if apply returns false no
    // answer arrives, so the unlock happens here or the page stays locked.
    if (!pages::apply(*slots_, {.refreshAfter = false})) {
        // Not sent at all: nothing will answer.
        closePermission_ = true;
        setButtons(true);
    }
}

void TFM_WMACACL::Bt_ApplyClick() {
    if (const rules::Check refusal = rules::mac_acl::checkFilter(qv::HasChoice(ui->CB_FilterCtrl)))
        return void(pages::refuse(*refusal, this));
    // If the filter mode is not written, no address is added.
    if (!pages::apply(*access_))
        return pages::showStatus(ui->StatusBar1, QStringLiteral("Set error!"));
    const QString mac = ui->Ed_MacAdd->text();
    if (rules::mac_acl::adds(ui->CB_FilterCtrl->currentText(), mac)) {
        // addSlot looks for a row among the listed addresses and returns a refusal instead when it
        // has none to give.
        const rules::mac_acl::SlotAdd add = rules::mac_acl::addSlot(mac, slotMacs());
        if (add.refusal)
            return void(pages::refuse(*add.refusal, this));
        // Ed_MACAddr is bound to kSlotMac, so after ChooseRow the text set here becomes the chosen
        // row's value in the write.
        slots_->ChooseRow(add.row);
        ui->Ed_MACAddr->setText(mac);
        writeSlot(false);
        return;
    }
    // This branch runs only when nothing is added, so status and restart are handled here; after a
    // slot write, onSlotWritten reports instead.
    pages::waitForRestartUnlessSaved(this);
    pages::showStatus(ui->StatusBar1, msg::kSetOk);
}

void TFM_WMACACL::Bt_DelClick() {
    const QList<QTreeWidgetItem*> selected = ui->LV_UerMACAddress->selectedItems();
    if (selected.isEmpty())
        return;
    // The selected item's address is matched against the listed slots; an address not found there
    // (-1) writes nothing.
    const int slot = rules::mac_acl::findSlot(slotMacs(), selected.first()->text(kSlotMac));
    if (slot < 0)
        return;
    slots_->ChooseRow(slot);
    ui->Ed_MACAddr->setText(rules::kFreeMac);
    writeSlot(true);
}

void TFM_WMACACL::Bt_CancelClick() {
    close();
}
