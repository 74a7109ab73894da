/*
 * Shows and writes the radio grouping settings: load balance, user limit and link integration from
 * the device's grouping list, with the AP mode read beside them and the Ethernet link status where
 * the device flag allows it. The AP mode enables the grouping lists and the load-balance choice
 * enables the user limit, both through rules/group. Apply checks the user limit, needs a selection
 * in both grouping lists, then writes grouping and link status in order. A successful write hands
 * over to the restart wait.
 */
#include "pages/radio/group.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/edit_state.h"
#include "pages/common/selection.h"
#include "rules/group.h"
#include "tables/group.h"

namespace tg = tables::group;
namespace rg = rules::group;

TFM_Group::TFM_Group(QWidget* owner) : FormPage(owner) {
    // The link status edit only displays the value read; it is not writable.
    pages::setWritable(ui->Ed_EthLS, false);
    handle(ui->CB_LoadB, &QComboBox::currentIndexChanged, &TFM_Group::CB_LoadBChange);
    handle(ui->ED_APModeComboBox, &QComboBox::currentIndexChanged,
           &TFM_Group::ED_APModeComboBoxChange);
    handle(ui->Bt_Refresh, &QPushButton::clicked, &TFM_Group::Bt_RefreshClick);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_Group::Bt_ApplyClick);
    handle(ui->Bt_Cancel, &QPushButton::clicked, &TFM_Group::Bt_CancelClick);
    // The handlers are connected before FormCreate, so the reads it runs can already fire them as
    // the lists fill.
    FormCreate();
}

bool TFM_Group::linkStatusSupported() const {
    // Only the flag value 1 hides the link status; every other value shows it.
    return flag(pages::flags::Ed_LinkStatusNotSupport) != 1;
}

void TFM_Group::FormCreate() {
    // A fault while binding or reading ends here with its text in the status bar; the rules
    // below run in every case.
    guard([this] {
        // The AP mode is read only to drive the enabling rules; Apply never writes this request.
        apMode_ = addRequest(tg::kApModeList, {.kind = MVT_SV});
        pages::bind(*apMode_, {{tg::kApModeValue, ui->ED_APModeComboBox}});
        apMode_->Refresh();

        grouping_ = addRequest(tg::kGrouping, {.status = ui->StatusBar});
        pages::bind(*grouping_, {{tg::kLoadBalance, ui->CB_LoadB},
                                 {tg::kUserLimit, ui->Ed_UsrL, QStringLiteral("%u")},
                                 {tg::kLinkIntegrate, ui->CB_LinkInt}});
        grouping_->Refresh();
        QvEditHooks::of(*ui->Ed_UsrL).setMaxLength(rg::kUserLimitLength);

        // linkStatus_ stays null on the unsupported path, and linkStatusShown_ records which path
        // ran for the write rules.
        if (!linkStatusSupported()) {
            ui->Label4->setVisible(false);
            ui->Ed_EthLS->setVisible(false);
        } else {
            linkStatus_ = addRequest(tg::kLinkStatus);
            pages::bind(*linkStatus_, {{tg::kLinkStatusValue, ui->Ed_EthLS}});
            linkStatus_->Refresh();
            linkStatusShown_ = true;
        }
    });
    // These run outside the guard, so the enabling state is set even after a failed read.
    CB_LoadBChange();
    ED_APModeComboBoxChange();
}

void TFM_Group::CB_LoadBChange() {
    ui->Ed_UsrL->setEnabled(rg::userLimitApplies(ui->CB_LoadB->currentIndex()));
}

void TFM_Group::ED_APModeComboBoxChange() {
    const bool accessPoint = rg::groupingApplies(ui->ED_APModeComboBox->currentIndex());
    ui->CB_LoadB->setEnabled(accessPoint);
    ui->CB_LinkInt->setEnabled(accessPoint);
}

// The AP mode is not read again, so only the user-limit rule follows the refreshed load-balance
// value.
void TFM_Group::Bt_RefreshClick() {
    grouping_->Refresh();
    // linkStatus_ is null when the device does not support the link status.
    if (linkStatus_ && linkStatusSupported())
        linkStatus_->Refresh();
    CB_LoadBChange();
}

void TFM_Group::Bt_ApplyClick() {
    // A refusal is shown and nothing is written.
    if (const rules::Check refusal = rg::check({ui->Ed_UsrL->text()}))
        return void(pages::refuse(*refusal, this));
    if (!pages::selectionsMade({ui->CB_LoadB, ui->CB_LinkInt}))
        return;
    // rg::write picks, from whether link status was set up, what grouping sends, whether link
    // status is written and the wait's reboot ticks.
    const rg::Write w = rg::write(linkStatusShown_);
    // The grouping list is always in the write order; the link status follows only when the rules
    // set w.linkStatus.
    const bool written = pages::writeInOrder(
        {{grouping_, true, {.sends = w.groupingSends}}, {linkStatus_, w.linkStatus}});
    pages::showStatus(ui->StatusBar, rg::status(written));
    if (!written)
        return;
    // The reboot tick count for the wait dialog comes from the write rules.
    pages::waitForRestartUnlessSaved(
        this, [&w](TFM_Waiting& wait) { wait.ticksBeforeReboot = w.ticksBeforeReboot; });
}

void TFM_Group::Bt_CancelClick() {
    close();
}
