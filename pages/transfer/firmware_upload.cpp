/*
 * Runs a firmware update through the device's TFTP client for the page that owns it. start checks
 * the file, prepares the server, writes the server address and file name, then sends the
 * asynchronous TFTP get. transferHandler takes the get's answer and moves on to the upgrade
 * command. upgradeHandler follows an acknowledged upgrade with the reboot command on the same
 * request, and adds a final count-down when the steps ask for one. running_ lasts from start to
 * the transfer answer, switches the page's buttons through enableButtons, and keeps the page open.
 */
#include "pages/transfer/firmware_upload.h"

#include "app/module_texts.h"
#include "app/wait_dialog.h"
#include "pages/common/page.h"
#include "pages/transfer/command_step.h"
#include "pages/transfer/transfer_server.h"
#include "platform/file_chooser.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "rules/transfer.h"
#include "tables/firmware.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace pages {

namespace rt = rules::transfer;

namespace {
// Sets the wait dialog's length, reboot choice and text, and adds the server's progress label to
// it so that transfer progress stays visible during the wait.
void countDown(TransferServer* server, QWidget* owner, const rt::Countdown& countdown) {
    waitForRestart(owner, [&](TFM_Waiting& wait) {
        wait.secondsLeft = countdown.seconds;
        wait.sendReboot = countdown.sendReboot;
        wait.Label3->setText(countdown.text);
        server->attach(wait);
    });
}
} // namespace

FirmwareUpload::FirmwareUpload(Page* page, TransferServer* server, const Controls& controls,
                               Steps steps)
    : QObject(page), page_(page), server_(server), c_(controls), steps_(steps) {
    namespace tfw = tables::firmware;
    address_ = page->addRequest(tfw::kAddress, {.status = c_.StatusBar});
    bind(*address_, {{tfw::kServerAddress, c_.Ed_TfpSrv}, {tfw::kFileName, c_.Ed_UpgFile}});

    command_ = page->addRequest(tfw::kTftpCommand,
                                {.status = c_.StatusBar, .asynchronous = true, .timeout = 15000});
    bind(*command_, {{tfw::kTftp, c_.CB_TfpCom}});
    command_->OnSetCompleteLater(this, [this](const QvSNMPError& e) { transferHandler(e); });

    upgrade_ = page->addRequest(
        tfw::kUpgradeCommand, {.status = c_.upgradeStatus, .asynchronous = true, .timeout = 30000});
    bind(*upgrade_, {{tfw::kUpgrade, c_.CB_UpgCom}});
    upgrade_->OnSetCompleteLater(this, [this](const QvSNMPError& e) { upgradeHandler(e); });

    page->keepOpenWhile([this] { return running_; });
}

void FirmwareUpload::start() {
    if (running_)
        return;
    const QString path = c_.Ed_UpgFile->text();
    if (const rules::Check refusal = rt::checkFirmware(path, platform::fileExists(path)))
        return void(refuse(*refusal, page_));
    const auto parts = server_->prepare(path, c_.Ed_TfpSrv);
    if (!parts)
        return;

    running_ = true;
    if (enableButtons)
        enableButtons(false);
    QvSNMPError failure;
    // The device gets only the name, since the server's root is the file's folder; the synchronous
    // write reads it before the path is restored.
    c_.Ed_UpgFile->setText(parts->name);
    const bool addressed = applyCommand(*address_, failure);
    c_.Ed_UpgFile->setText(path);
    if (!addressed)
        return transferHandler(failure); // the device did not take them: no command goes out
    // Set only after the address was taken, so transferHandler goes on to the upgrade only for a
    // get that was actually sent.
    upgrading_ = true;
    c_.CB_TfpCom->setCurrentIndex(rt::kGetItem);
    if (!applyCommand(*command_, failure))
        transferHandler(failure);
}

void FirmwareUpload::browse() {
    if (const auto file = platform::fileChooser().openFile(
            QStringLiteral("Upgrade File"), QStringLiteral("Firmware (*.tfp);;All files (*)")))
        c_.Ed_UpgFile->setText(*file);
}

void FirmwareUpload::transferHandler(const QvSNMPError& result) {
    if (result.code != 0) {
        platform::message(QStringLiteral("Warning"), rt::transferFailed());
        showStatus(c_.StatusBar, result.text);
        return finish();
    }
    // running_ is cleared by finish after upgradeStep, whose requests go on asynchronously.
    showStatus(c_.StatusBar, result.text + QStringLiteral("!"));
    if (upgrading_)
        upgradeStep();
    finish();
}

void FirmwareUpload::upgradeStep() {
    // A loading count-down runs before the upgrade command; an updating one of
    // steps_.updateSeconds runs after the device takes it.
    countDown(server_, page_, rt::firmwareLoading());
    c_.CB_UpgCom->setCurrentIndex(rt::kFirmwareUpdateItem);
    QvSNMPError failure;
    if (!applyCommand(*upgrade_, failure))
        return upgradeHandler(failure);
    countDown(server_, page_, rt::firmwareUpdating(steps_.updateSeconds));
}

void FirmwareUpload::upgradeHandler(const QvSNMPError& result) {
    if (result.code != 0)
        return showStatus(c_.StatusBar, result.text);
    showStatus(c_.StatusBar, result.text + QStringLiteral("!"));
    if (c_.CB_UpgCom->currentIndex() == rt::kRebootItem)
        return; // the acknowledged command was the reboot itself
    c_.CB_UpgCom->setCurrentIndex(rt::kRebootItem);
    // The reboot gets its own timeout on the shared request; its answer comes back to this handler
    // and stops at the check above.
    upgrade_->timeout = rt::kRebootTimeout;
    QvSNMPError failure;
    // Only an immediate refusal is reported here; a late failure of the reboot only reaches the
    // status bar.
    if (!applyCommand(*upgrade_, failure)) {
        platform::message(QString::fromLatin1(app::kModelName), rt::rebootFailed());
        return;
    }
    if (steps_.rebootCountdown)
        countDown(server_, page_, rt::firmwareRebooting());
}

void FirmwareUpload::finish() {
    running_ = false;
    if (enableButtons)
        enableButtons(true);
}

} // namespace pages
