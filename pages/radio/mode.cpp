/*
 * Reads the access point mode and the remote MAC addresses from one device list and writes them
 * back. Through rules/mode the mode decides how many address edits are writable, and entries the
 * device keeps as "no address" are emptied in the edits. Apply lets the rules turn the edits into
 * the edits to show, a possible refusal and the variables to send. A successful write is followed
 * by the restart wait.
 */
#include "pages/radio/mode.h"

#include "app/module_texts.h"
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/edit_state.h"
#include "pages/common/selection.h"
#include "rules/messages.h"
#include "tables/mode.h"

namespace tm_ = tables::mode;
namespace msg = rules::msg;

TFM_ModeCFG::TFM_ModeCFG(QWidget* owner) : FormPage(owner) {
    // The order matters: addresses_[i] is bound to the variable kRemoteMac1 + i.
    addresses_ = {ui->Ed_ReMAddra0, ui->Ed_ReMAddra1, ui->Ed_ReMAddra2, ui->Ed_ReMAddra3,
                  ui->Ed_ReMAddra4, ui->Ed_ReMAddra5, ui->Ed_ReMAddra6, ui->Ed_ReMAddra7};
    // The second radio's tab stays hidden: the module manages radio instance 1.
    ui->PC_Mode->setTabVisible(ui->PC_Mode->indexOf(ui->TS_80211g), false);
    handle(ui->CB_11a_APM, &QComboBox::currentIndexChanged, &TFM_ModeCFG::CB_11a_APMChange);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_ModeCFG::Bt_ApplyClick);
    handle(ui->Bt_Refresh, &QPushButton::clicked, &TFM_ModeCFG::Bt_RefreshClick);
    handle(ui->Bt_Close, &QPushButton::clicked, &TFM_ModeCFG::Bt_CloseClick);
    // The handlers are connected first; a fault while reading ends in guard.
    guard([this] { FormCreate(); });
}

void TFM_ModeCFG::FormCreate() {
    // The visible tab is named after the module's band.
    ui->PC_Mode->setTabText(ui->PC_Mode->indexOf(ui->TS_80211a),
                            QString::fromLatin1(app::kBandName));
    mode_ = addRequest(tm_::kModeList, {.kind = MVT_SV});
    pages::bind(*mode_, {{tm_::kApMode, ui->CB_11a_APM}});
    // Each address edit is bound to the next variable after kRemoteMac1, with the "%h" format.
    for (int i = 0; i < tm_::kRemoteMacs; ++i)
        mode_->BindFormat(tm_::kRemoteMac1 + i, QStringLiteral("%h"), addresses_[i]);
    mode_->Refresh();
    // Runs after the read, so "no address" entries from the device are emptied and writability
    // matches the read mode.
    addressRule();
    for (QLineEdit* edit : addresses_)
        QvEditHooks::of(*edit).setMaxLength(rules::mode::kMacDigits);
}

rules::mode::Edit TFM_ModeCFG::edit() const {
    rules::mode::Edit e;
    e.mode = ui->CB_11a_APM->currentIndex();
    for (int i = 0; i < tm_::kRemoteMacs; ++i)
        e.addresses[i] = addresses_[i]->text();
    return e;
}

void TFM_ModeCFG::showEdit(const rules::mode::Edit& e) {
    // Only edits whose text differs are set, so unchanged edits are not touched.
    for (int i = 0; i < tm_::kRemoteMacs; ++i)
        if (addresses_[i]->text() != e.addresses[i])
            addresses_[i]->setText(e.addresses[i]);
}

void TFM_ModeCFG::clearEmptyAddresses() {
    showEdit(rules::mode::shown(edit()));
}

void TFM_ModeCFG::addressRule() {
    clearEmptyAddresses();
    // A mode outside the list: the edits keep their state.
    if (const auto writable = rules::mode::writableAddresses(ui->CB_11a_APM->currentIndex()))
        for (int i = 0; i < tm_::kRemoteMacs; ++i)
            pages::setWritable(addresses_[i], i < *writable);
}

void TFM_ModeCFG::CB_11a_APMChange() {
    addressRule();
}

void TFM_ModeCFG::Bt_RefreshClick() {
    mode_->Refresh();
    addressRule();
}

void TFM_ModeCFG::Bt_ApplyClick() {
    const rules::mode::Apply outcome = rules::mode::apply(edit());
    // The edits the rules produced are shown even when the apply is refused.
    showEdit(outcome.edit);
    if (outcome.refusal) {
        pages::refuse(*outcome.refusal, this);
        if (!outcome.status.isEmpty())
            pages::showStatus(ui->StatusBar, outcome.status);
        return;
    }
    // Checked after the rules, so a refusal from them comes first.
    if (!pages::selectionsMade({ui->CB_11a_APM}))
        return;
    if (!pages::apply(*mode_, {.sends = outcome.sends}))
        return pages::showStatus(ui->StatusBar, msg::k11gSettingError);
    pages::showStatus(ui->StatusBar, msg::k11gSettingSuccess);
    // After a successful write, entries still holding "no address" are emptied again.
    clearEmptyAddresses();
    // The dialog's own restart step decides whether the command goes out.
    pages::waitForRestart(this);
}

void TFM_ModeCFG::Bt_CloseClick() {
    close();
}
