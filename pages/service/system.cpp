/*
 * Sends the device's restart or factory-default command and then counts down the restart. Both
 * buttons take one path: wait for any read still in flight, set the command value, ask the
 * operator, and write. The answer is captured in lastWrite_, and the countdown starts only when
 * the rules accept its code.
 */
#include "pages/service/system.h"

#include "platform/prompter.h"
#include "rules/system.h"
#include "tables/system.h"

using namespace tables::system;

TFM_Sytem::TFM_Sytem(QWidget* owner) : FormPage(owner) {
    handle(ui->Button1, &QPushButton::clicked, &TFM_Sytem::Button1Click);
    handle(ui->Button2, &QPushButton::clicked, &TFM_Sytem::Button2Click);
    FormCreate();
}

TFM_Sytem::~TFM_Sytem() = default;

void TFM_Sytem::FormCreate() {
    guard([this] {
        system_ = addRequest(kSystem, {.status = ui->StatusBar, .asynchronous = true});
        pages::bind(*system_, {{kRestart, ui->CB_Restart}, {kFactoryDefault, ui->CB_Restore}});
        // The set's result is kept here for sendCommand, which reads it after waiting for the
        // answer.
        system_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            lastWrite_ = e;
        };
        system_->Refresh();
    });
}

bool TFM_Sytem::sendCommand(int include, QComboBox* command) {
    // The opening read may still be on its way: its answer would overwrite the command.
    pages::waitForAnswer(*system_);
    const rules::system::Write write = rules::system::commandWrite(include);
    command->setCurrentIndex(command->findText(write.value));
    const rules::Question q = rules::system::confirm();
    if (!platform::confirm(q.caption, q.text))
        return false;
    // It is cleared first, so that the result of an earlier write is not taken as this one's.
    lastWrite_ = {};
    // If the write is not sent, false is returned and no countdown follows.
    if (!pages::apply(*system_, {.sends = write.sends}))
        return false;
    pages::waitForAnswer(*system_);
    // The failure itself is in the status bar already.
    return rules::system::commandTaken(lastWrite_.code);
}

void TFM_Sytem::countDown(int command) {
    const rules::system::Countdown c = rules::system::after(command);
    pages::waitForRestart(this, [&c](TFM_Waiting& wait) {
        // sendReboot is cleared because sendCommand has already written the command.
        wait.sendReboot = false;
        wait.setWindowTitle(c.caption);
        if (!c.text.isEmpty())
            wait.Label3->setText(c.text);
    });
}

void TFM_Sytem::Button1Click() {
    if (sendCommand(kRestart, ui->CB_Restart))
        countDown(kRestart);
}

void TFM_Sytem::Button2Click() {
    if (sendCommand(kFactoryDefault, ui->CB_Restore))
        countDown(kFactoryDefault);
}
