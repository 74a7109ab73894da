/*
 * Holds the device's console settings in two requests: telnet_ (state and time-out) and ssh_,
 * which is read and written only when the first SSH read succeeded. device_ is a snapshot of the
 * hidden combos as the device last had them. Bt_ApplyClick turns the visible choices into stages
 * from rules::misc::apply. Each stage sets the hidden combos and writes them; if a stage fails,
 * restoreConsole writes device_ back and reads it again.
 */
#include "pages/service/misc.h"

#include "binding/choice.h"

#include "pages/common/console.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "rules/misc.h"
#include "tables/misc.h"

using namespace tables::misc;
namespace msg = rules::msg;

TFM_Misc::TFM_Misc(QWidget* owner) : FormPage(owner) {
    handle(ui->Bt_Rfresh, &QPushButton::clicked, &TFM_Misc::Bt_RfreshClick);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_Misc::Bt_ApplyClick);
    handle(ui->CB_Status, &QCheckBox::clicked, &TFM_Misc::CB_StatusClick);
    FormCreate();
}

TFM_Misc::~TFM_Misc() = default;

void TFM_Misc::FormCreate() {
    guard([this] {
        telnet_ = addRequest(kTelnet, {.status = ui->StatusBar});
        pages::bind(*telnet_, {{kTelnetState, ui->TelnetCoBox}, {kTimeout, ui->CB_Timeout}});
        // A device without SSH does not answer for it: that is no fault to show.
        ssh_ = addRequest(kSsh, {.silent = true});
        pages::bind(*ssh_, {{kSshState, ui->SHHCoBox}});
        telnet_->Refresh();
        // sshRead_ is fixed for the life of the page: if the first read fails, CB_SSH is hidden
        // and ssh_ is never refreshed or written again.
        sshRead_ = ssh_->Refresh();
        ui->CB_SSH->setVisible(sshRead_);
        statusRule();
        protocolRule();
        // The snapshot is what restoreConsole writes back when a later write fails.
        device_ = {ui->TelnetCoBox->currentText(), ui->CB_Timeout->currentText(),
                   ui->SHHCoBox->currentText()};
    });
}

void TFM_Misc::readConsole() {
    telnet_->Refresh();
    if (sshRead_)
        ssh_->Refresh();
    statusRule();
    protocolRule();
    device_ = {ui->TelnetCoBox->currentText(), ui->CB_Timeout->currentText(),
               ui->SHHCoBox->currentText()};
}

void TFM_Misc::statusRule() {
    // A console state that no option stands for is not shown as on or off: the operator chooses.
    if (ui->TelnetCoBox->currentIndex() < 0 || (sshRead_ && ui->SHHCoBox->currentIndex() < 0))
        qv::ShowNoChoice(ui->CB_Status);
    else
        ui->CB_Status->setChecked(pages::console::enabled(ui->TelnetCoBox) ||
                                  pages::console::enabled(ui->SHHCoBox));
    // Keeps the protocol and time-out controls enabled or disabled in step with the status just
    // set, including when it was left with no choice.
    CB_StatusClick();
}

void TFM_Misc::protocolRule() {
    // Any result other than kSsh, both consoles off included, checks the Telnet radio.
    if (rules::console::shownProtocol(pages::console::enabled(ui->TelnetCoBox),
                                      pages::console::enabled(ui->SHHCoBox)) ==
        rules::console::kSsh)
        ui->CB_SSH->setChecked(true);
    else
        ui->CB_Telnet->setChecked(true);
}

void TFM_Misc::CB_StatusClick() {
    const bool on = ui->CB_Status->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->CB_Telnet), static_cast<QWidget*>(ui->CB_SSH),
                       static_cast<QWidget*>(ui->CB_Timeout)})
        w->setEnabled(on);
}

void TFM_Misc::Bt_RfreshClick() {
    readConsole();
}

bool TFM_Misc::writeConsole() {
    return pages::writeInOrder({{telnet_, true, {.sends = telnetSends_}}, {ssh_, sshRead_}});
}

void TFM_Misc::restoreConsole() {
    pages::console::set(ui->TelnetCoBox, device_.telnet);
    pages::console::set(ui->SHHCoBox, device_.ssh);
    pages::console::set(ui->CB_Timeout, device_.timeout);
    // Worked out again from the restored combo, so a time-out with no choice is left out of the
    // write.
    telnetSends_ = pages::console::leaveOutUnchosen(telnet_->vars, kTimeout, ui->CB_Timeout);
    writeConsole();
    // The result of the write is ignored: the read shows what the device holds either way.
    readConsole();
}

void TFM_Misc::Bt_ApplyClick() {
    const rules::misc::Apply outcome = rules::misc::apply(
        {qv::HasChoice(ui->CB_Status) ? std::optional(ui->CB_Status->isChecked()) : std::nullopt,
         ui->CB_Telnet->isChecked() ? rules::console::kTelnet
         : ui->CB_SSH->isChecked()  ? rules::console::kSsh
                                    : rules::console::kNone,
         qv::HasChoice(ui->CB_Timeout)});
    if (outcome.refusal)
        return void(pages::refuse(*outcome.refusal, this));
    telnetSends_ = outcome.telnetSends;
    // For example, a change from Telnet to SSH gives two stages, both off and then SSH on. If
    // stage 0 fails, the console is restored and resetNeeded is shown; if the last stage fails,
    // the console is restored and the status shows a setting error.
    for (size_t i = 0; i < outcome.stages.size(); ++i) {
        pages::console::set(ui->TelnetCoBox, outcome.stages[i].telnet);
        pages::console::set(ui->SHHCoBox, outcome.stages[i].ssh);
        if (writeConsole())
            continue;
        restoreConsole();
        if (i + 1 < outcome.stages.size())
            return void(pages::refuse(rules::misc::resetNeeded(), this));
        return pages::showStatus(ui->StatusBar, msg::kSettingError);
    }
    // The snapshot moves forward only once every stage has been written.
    device_ = {ui->TelnetCoBox->currentText(), ui->CB_Timeout->currentText(),
               ui->SHHCoBox->currentText()};
    pages::waitForRestart(this);
    pages::showStatus(ui->StatusBar, msg::kSettingSuccess);
}
