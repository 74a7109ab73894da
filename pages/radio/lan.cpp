/*
 * Reads and writes the access point's LAN addressing: the LAN list (address mode, address, mask,
 * gateway, restart field), the DHCP pool and static DHCP lease table read in the background, and a
 * port type where the device answers for one. OK dispatches on the address mode. Static settings
 * are checked field by field, then against the pool, against a live answer on the network and
 * against the static leases, and only then written. DHCP asks for confirmation first. Both paths
 * write through write(), which sets the restart field around the writes, and end with the
 * count-down the rules return.
 */
#include "pages/radio/lan.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/address_probe.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "tables/lan.h"

using namespace tables::lan;
namespace msg = rules::msg;

namespace {
constexpr int kAddressLength = 15;
// Blocks every form of close while the static table is read (its time-out is long).
constexpr int kStaticTableTimeout = 10000;
} // namespace

TFM_LanCfg::TFM_LanCfg(QWidget* owner) : FormPage(owner) {
    handle(ui->BT_LanCfgOk, &QPushButton::clicked, &TFM_LanCfg::BT_LanCfgOkClick);
    handle(ui->BT_LanCfgCancel, &QPushButton::clicked, &TFM_LanCfg::BT_LanCfgCancelClick);
    // The operator's choice only: a value shown from the device is no change of mode.
    handle(ui->CB_IPFrom, &QComboBox::activated, &TFM_LanCfg::CB_IPFromChange);
    FormCreate();
}

TFM_LanCfg::~TFM_LanCfg() = default;

void TFM_LanCfg::FormCreate() {
    guard([this] {
        lan_ = addRequest(kLan, {.status = ui->StatusBar});
        pages::bind(*lan_, {{kGetIpFrom, ui->CB_IPFrom},
                            {kIpAddress, ui->ED_IpAddr},
                            {kSubnetMask, ui->ED_SubMask},
                            {kDefaultGateway, ui->ED_DefGw},
                            {kRestart, ui->ED_Restart}});

        // The pool is read in the background; applyStatic waits for its answer before the pool
        // check.
        pool_ = addRequest(kDhcpPool, {.asynchronous = true});
        pages::bind(*pool_, {{tables::dhcp::kPoolStart, ui->Ed_IPAF},
                             {tables::dhcp::kPoolRange, ui->Ed_PoolRan, QStringLiteral("%u")}});
        pool_->Refresh();

        static_ = addRequest(
            kStaticTable,
            {.kind = MVT_UMV, .keyCount = 1, .asynchronous = true, .timeout = kStaticTableTimeout});
        // Each finished read records whether the table arrived; staticLeasesAllow clears the flag
        // before its read and judges by it afterwards.
        static_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            staticTableRead_ = e.code == 0;
            if (e.code != 0)
                pages::showStatus(ui->StatusBar, e.text);
        };

        // Older firmware has no port type: its read fails without a word and the form closes
        // up over it; a refused write of a port type the device has is reported.
        port_ = addRequest(kPortType, {.silent = true});
        pages::bind(*port_, {{kPortTypeValue, ui->CB_PortType}});
        portTypeRead_ = port_->Refresh();
        port_->silentFailures = false;
        // When the opening read failed, the port type and its label are hidden and the write rules
        // get portTypeRead_ false.
        ui->CB_PortType->setVisible(portTypeRead_);
        ui->Label1->setVisible(portTypeRead_);

        // The stored address and mode come only from a successful read; after a failed read they
        // stay empty and 0.
        if (lan_->Refresh()) {
            storedAddress_ = ui->ED_IpAddr->text();
            addressMode_ = ui->CB_IPFrom->currentIndex();
            CB_IPFromChange();
        }
    });
    // The length limits sit outside the guard, so they hold even when binding or reading failed.
    for (QLineEdit* edit : {ui->ED_DefGw, ui->ED_IpAddr, ui->ED_SubMask})
        QvEditHooks::of(*edit).setMaxLength(kAddressLength);
}

void TFM_LanCfg::CB_IPFromChange() {
    // Index 1 is DHCP (OK sends it to applyDhcp); every other index shows the static address
    // fields.
    const bool manual = ui->CB_IPFrom->currentIndex() != 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->LA_IPAddress, ui->ED_IpAddr, ui->LA_SubnetMask,
                                         ui->ED_SubMask, ui->LA_DefGW, ui->ED_DefGw})
        w->setVisible(manual);
    // addressMode_ follows the last shown or chosen mode; the static write and count-down rules
    // take it.
    addressMode_ = ui->CB_IPFrom->currentIndex();
}

void TFM_LanCfg::BT_LanCfgCancelClick() {
    close();
}

void TFM_LanCfg::BT_LanCfgOkClick() {
    // An index other than 0 or 1, such as -1 with no selection, does nothing.
    switch (ui->CB_IPFrom->currentIndex()) {
    case 0:
        applyStatic();
        break;
    case 1:
        applyDhcp();
        break;
    default:
        break;
    }
}

rules::lan::Edit TFM_LanCfg::edit() const {
    return {ui->CB_IPFrom->currentIndex(), ui->ED_IpAddr->text(), ui->ED_SubMask->text(),
            ui->ED_DefGw->text(),          ui->Ed_IPAF->text(),   ui->Ed_PoolRan->text()};
}

void TFM_LanCfg::refuse(const rules::Refusal& refusal) {
    // Without restore the refusal is shown whole. With restore only its text and caption are
    // shown, then the LAN list is read again so the device's values replace the edits before the
    // named field takes focus.
    if (!refusal.restore)
        return void(pages::refuse(refusal, this));
    pages::refuse(rules::Refusal{refusal.text, refusal.caption}, this);
    lan_->Refresh();
    if (refusal.focus && !refusal.field.isEmpty())
        if (QWidget* field = findChild<QWidget*>(refusal.field))
            field->setFocus();
}

void TFM_LanCfg::setRestart(const QString& label) {
    // A label with no matching item gives findText -1, which leaves the restart list with no
    // selection.
    ui->ED_Restart->setCurrentIndex(ui->ED_Restart->findText(label));
}

bool TFM_LanCfg::staticLeasesAllow(const QString& address) {
    // Cleared first so that a result from an earlier read cannot count for this one.
    staticTableRead_ = false;
    static_->Refresh();
    // The table read has the dialog's twelve seconds to arrive.
    pages::waitWithoutRestart(this, {.title = QStringLiteral("Please wait..."),
                                     .text = QStringLiteral("Judge the IP whether can be used."),
                                     .seconds = 12});
    // An unread table proves nothing: the address might be one of its leases.
    if (static_->busy || !staticTableRead_) {
        refuse(rules::lan::staticLeasesUnread());
        return false;
    }
    // The slot IP column of every row, free slots included, is checked against the new address.
    if (const rules::Check refusal =
            rules::lan::checkStaticLeases(address, static_->rows.column(tables::dhcp::kSlotIp))) {
        refuse(*refusal);
        return false;
    }
    return true;
}

bool TFM_LanCfg::write(const rules::lan::Write& w) {
    // The restart field takes the rule's value for the writes and its after value once they end,
    // whether or not they succeeded.
    setRestart(w.restart);
    // Both lists are written whatever the first returned.
    const bool lanOk = pages::apply(*lan_, {.sends = w.lanSends});
    // A port type the rules do not ask for counts as written.
    const bool portOk = !w.portType || pages::apply(*port_);
    setRestart(w.restartAfter);
    return lanOk && portOk;
}

void TFM_LanCfg::applyStatic() {
    // The field checks need no device answer, so they run before the wait for the pool.
    if (const rules::Check refusal = rules::lan::checkFields(edit()))
        return refuse(*refusal);
    // The pool is read in the background when the page opens: an Apply before its answer must
    // not pass the pool check on empty fields.
    if (pool_)
        pages::waitForAnswer(*pool_);
    // The fields are read again after the wait, because the pool answer may have filled the pool
    // start and range edits.
    const rules::lan::Edit e = edit();
    if (const rules::Check refusal = rules::lan::checkPool(e))
        return refuse(*refusal);
    // Only a changed address is probed and checked against the leases; applying the stored address
    // again skips both.
    const bool changed = rules::lan::addressChanged(e, storedAddress_);
    if (changed && pages::addressAnswers(e.address))
        return refuse(rules::lan::addressInUse());
    if (changed && !staticLeasesAllow(e.address))
        return;

    // On failure only the error status is shown and no count-down runs.
    if (!write(rules::lan::staticWrite(addressMode_, portTypeRead_)))
        return pages::showStatus(ui->StatusBar, msg::kSetError);
    pages::showStatus(ui->StatusBar, msg::kSetSuccess);
    // The count-down takes the address now in the edit.
    countDown(rules::lan::afterStatic(addressMode_, ui->ED_IpAddr->text(), app::saveSupported()));
}

void TFM_LanCfg::applyDhcp() {
    const rules::Question question = rules::lan::dhcpQuestion();
    // A declined question writes nothing.
    if (!platform::confirm(question.caption, question.text))
        return;
    if (!write(rules::lan::dhcpWrite(portTypeRead_)))
        return pages::showStatus(ui->StatusBar, msg::kSetError);
    pages::showStatus(ui->StatusBar, msg::kSetSuccess);
    countDown(rules::lan::afterDhcp(app::saveSupported()));
}

void TFM_LanCfg::countDown(const rules::lan::Countdown& countdown) {
    // The rules may return no count-down at all; an empty title or text, or seconds of zero or
    // less, keep the dialog's own values.
    if (!countdown.shown)
        return;
    pages::waitForRestart(this, [&](TFM_Waiting& wait) {
        if (!countdown.title.isEmpty())
            wait.Label2->setText(countdown.title);
        if (!countdown.text.isEmpty())
            wait.Label3->setText(countdown.text);
        if (countdown.seconds > 0)
            wait.secondsLeft = countdown.seconds;
    });
}
