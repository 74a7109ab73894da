/*
 * Runs the static lease dialog of the DHCP page: it checks one slot's entry against the page's
 * slot table, a live address probe and the page's range fields, then has the page write it. Add or
 * change mode is carried by whether Ed_OldIP is enabled. prepareChange must run before a change,
 * so that the old address, MAC and kept texts exist if a MAC-only edit is refused. When the rules
 * want a slot cleared first, the entry is parked in hidden copies while that slot is selected.
 */
#include "pages/service/static_ip.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/address_probe.h"
#include "pages/common/page.h"
#include "pages/service/dhcp.h"
#include "rules/messages.h"
#include "snmplib/qv_exception.h"
#include "tables/dhcp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

namespace msg = rules::msg;

} // namespace

// The dialog is modal and parented to the DHCP page, whose tables and fields the checks and writes
// reach through page_.
TFM_StaticIP::TFM_StaticIP(TFM_DHCP* page)
    : QDialog(page), ui(std::make_unique<Ui::TFM_StaticIP>()), page_(page) {
    ui->setupUi(this);
    setModal(true);
    connect(ui->Apply, &QPushButton::clicked, this, &TFM_StaticIP::ApplyClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_StaticIP::~TFM_StaticIP() = default;

void TFM_StaticIP::setLengthLimits() {
    QvEditHooks::of(*ui->Ed_DomNa).setMaxLength(64);
    for (QLineEdit* e : {ui->Ed_AsgIP, ui->Ed_SubMask, ui->Ed_Gatway, ui->Ed_Wins, ui->Ed_DNS})
        QvEditHooks::of(*e).setMaxLength(15);
    QvEditHooks::of(*ui->Ed_AsgMac).setMaxLength(12);
}

// The mode lives in the control itself: prepareAdd enables Ed_OldIP and prepareChange disables it,
// so whichever ran last decides.
bool TFM_StaticIP::addMode() const {
    return ui->Ed_OldIP->isEnabled();
}

void TFM_StaticIP::prepareAdd() {
    ui->Ed_OldIP->setEnabled(true);
    for (QLineEdit* e : {ui->Ed_AsgIP, ui->Ed_AsgMac}) {
        e->setReadOnly(false);
        e->setEnabled(true);
    }
}

void TFM_StaticIP::prepareChange() {
    // The address and MAC are copied as loaded, before the operator edits them, because ApplyClick
    // puts them back when the rules refuse a write.
    ui->Ed_OldIP->setText(ui->Ed_AsgIP->text());
    ui->ED_OldMAC->setText(ui->Ed_AsgMac->text());
    kept = {ui->Ed_SubMask->text(), ui->Ed_Gatway->text(), ui->Ed_Wins->text(),
            ui->Ed_DNS->text(),     ui->Ed_DomNa->text(),  ui->CB_Stat->currentText()};
    ui->Ed_OldIP->setEnabled(false);
    for (QLineEdit* e : {ui->Ed_AsgIP, ui->Ed_AsgMac}) {
        e->setReadOnly(false);
        e->setEnabled(true);
    }
}

rules::dhcp::Slot TFM_StaticIP::entry() const {
    return {ui->Ed_AsgIP->text(),  ui->Ed_AsgMac->text(),     ui->Ed_SubMask->text(),
            ui->Ed_Gatway->text(), ui->Ed_Wins->text(),       ui->Ed_DNS->text(),
            ui->Ed_DomNa->text(),  ui->CB_Stat->currentText()};
}

void TFM_StaticIP::showEntry(const rules::dhcp::Slot& slot) {
    ui->Ed_AsgIP->setText(slot.ip);
    ui->Ed_AsgMac->setText(slot.mac);
    ui->Ed_SubMask->setText(slot.mask);
    ui->Ed_Gatway->setText(slot.gateway);
    ui->Ed_Wins->setText(slot.wins);
    ui->Ed_DNS->setText(slot.dns);
    ui->Ed_DomNa->setText(slot.domain);
    // A status that is not among CB_Stat's items makes findText return -1, which leaves the box
    // with no current item.
    ui->CB_Stat->setCurrentIndex(ui->CB_Stat->findText(slot.status));
}

rules::dhcp::SlotEdit TFM_StaticIP::edit() const {
    return {entry(), ui->LA_Index->text().toInt(), addMode(), ui->Ed_OldIP->text(),
            ui->ED_OldMAC->text()};
}

void TFM_StaticIP::loadEmptyEntry() {
    showEntry(rules::dhcp::emptySlot());
}

void TFM_StaticIP::keepEntry() {
    ui->Ed_AsgIP2->setText(ui->Ed_AsgIP->text());
    ui->Ed_AsgMac2->setText(ui->Ed_AsgMac->text());
    ui->Ed_SubMask2->setText(ui->Ed_SubMask->text());
    ui->Ed_Gatway2->setText(ui->Ed_Gatway->text());
    ui->Ed_Wins2->setText(ui->Ed_Wins->text());
    ui->Ed_DNS2->setText(ui->Ed_DNS->text());
    ui->Ed_DomNa2->setText(ui->Ed_DomNa->text());
    stat2 = ui->CB_Stat->currentText();
}

void TFM_StaticIP::restoreEntry() {
    ui->Ed_AsgIP->setText(ui->Ed_AsgIP2->text());
    ui->Ed_AsgMac->setText(ui->Ed_AsgMac2->text());
    ui->Ed_SubMask->setText(ui->Ed_SubMask2->text());
    ui->Ed_Gatway->setText(ui->Ed_Gatway2->text());
    ui->Ed_Wins->setText(ui->Ed_Wins2->text());
    ui->Ed_DNS->setText(ui->Ed_DNS2->text());
    ui->Ed_DomNa->setText(ui->Ed_DomNa2->text());
    // The status is part of the entry: it must not come back as the cleared slot's "OFF".
    ui->CB_Stat->setCurrentIndex(ui->CB_Stat->findText(stat2));
    fillBlankAddresses();
}

void TFM_StaticIP::fillBlankAddresses() {
    const rules::dhcp::Slot filled = rules::dhcp::withBlanksFilled(entry());
    // Only edits whose text differs from the filled value are set; a mask the operator gave stays
    // as it is.
    for (auto [edit, text] :
         {std::pair{ui->Ed_SubMask, filled.mask}, std::pair{ui->Ed_Gatway, filled.gateway},
          std::pair{ui->Ed_Wins, filled.wins}, std::pair{ui->Ed_DNS, filled.dns}})
        if (edit->text() != text)
            edit->setText(text);
}

bool TFM_StaticIP::checksPass() {
    const rules::dhcp::SlotEdit e = edit();
    // Field checks come first, so a malformed entry is refused before any probe goes out on the
    // network.
    if (const rules::Check refusal =
            rules::dhcp::checkSlotFields(e, page_->slotRows().column(tables::dhcp::kSlotIp)))
        return pages::refuse(*refusal, this);
    // The probe runs only when the rules ask for it, and an address that answers is refused as in
    // use.
    if (rules::dhcp::probeNeeded(e) && pages::addressAnswers(e.slot.ip))
        return pages::refuse(rules::dhcp::slotAddressInUse(), this);
    if (const rules::Check refusal =
            rules::dhcp::checkSlotPlace(e, page_->ui->Ed_IPAF->text(),
                                        page_->ui->Ed_PoolRan->text(), page_->ui->Ed_ext->text()))
        return pages::refuse(*refusal, this);
    return true;
}

void TFM_StaticIP::ApplyClick() {
    try {
        if (!checksPass())
            return;
        // The MAC column and the selected row let the rules choose between refusing, writing the
        // selected slot and clearing a slot first.
        const rules::dhcp::SlotWrite write = rules::dhcp::slotWrite(
            edit(), page_->slotRows().column(tables::dhcp::kSlotMac), page_->selectedSlotRow());
        if (write.refusal) {
            // Only the MAC changed: put the entry back as it was.
            showEntry({ui->Ed_OldIP->text(), ui->ED_OldMAC->text(), kept.mask, kept.gateway,
                       kept.wins, kept.dns, kept.domain, kept.status});
            pages::refuse(*write.refusal, this);
            return;
        }
        if (!write.clearFirst) {
            page_->writeSlot(false);
        } else {
            // Selecting another slot loads it into the bound controls, so the operator's entry is
            // parked first and restored afterwards.
            keepEntry();
            if (write.row != page_->selectedSlotRow())
                page_->selectSlot(write.row);
            restoreEntry();
            page_->writeSlot(true);
        }
    } catch (const QvException& e) {
        pages::refuse(e.text(), msg::kWarning);
        return;
    }
    // The dialog is hidden during the page's wait and is accepted only after that wait.
    hide();
    page_->waitAfterSlotWrite();
    accept();
}
