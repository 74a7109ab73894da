/*
 * Loads a configuration file into the device, or saves the device's configuration to a local file,
 * through the page's own TFTP server. Each button prepares the server on the file's folder and
 * fills in this PC's address. sendCommand then writes the server address and file name and starts
 * the asynchronous TFTP command, and commandHandler receives its answer. The saving flag is set
 * before the command and tells the handler which direction ran. running_ disables the buttons from
 * command to answer and, together with any active transfer, keeps the page open.
 */
#include "pages/transfer/config_file.h"

#include "pages/common/edit_state.h"
#include "pages/transfer/command_step.h"
#include "pages/transfer/transfer_server.h"
#include "platform/file_chooser.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "rules/transfer.h"
#include "tables/config_file.h"

namespace rt = rules::transfer;

namespace {
const QString kFilter = QStringLiteral("kcf文档 (*.kcf);;所有文件 (*.*)");
} // namespace

TFM_CfgFile::TFM_CfgFile(QWidget* owner) : FormPage(owner) {
    pages::setWritable(ui->Ed_SaveFile, false);
    handle(ui->Bt_Browse, &QPushButton::clicked, &TFM_CfgFile::Bt_BrowseClick);
    handle(ui->Bt_SavBrw, &QPushButton::clicked, &TFM_CfgFile::Bt_SavBrwClick);
    handle(ui->Bt_OK, &QPushButton::clicked, &TFM_CfgFile::Bt_OKClick);
    handle(ui->Bt_Upload, &QPushButton::clicked, &TFM_CfgFile::Bt_UploadClick);

    guard([this] {
        namespace tcf = tables::config_file;
        address_ = addRequest(tcf::kAddress, {.status = ui->StatusBar});
        pages::bind(*address_,
                    {{tcf::kServerAddress, ui->Ed_TfpSrv}, {tcf::kFileName, ui->Ed_UpgFile}});
        upgrade_ = addRequest(tcf::kUpgradeCommand, {.status = ui->StatusBar, .timeout = 30000});
        pages::bind(*upgrade_, {{tcf::kUpgrade, ui->CB_UpgCom}});
        command_ = addRequest(tcf::kTftpCommand,
                              {.status = ui->StatusBar, .asynchronous = true, .timeout = 10000});
        pages::bind(*command_, {{tcf::kTftp, ui->CB_TfpCom}});
        command_->OnSetCompleteLater(this, [this](const QvSNMPError& e) { commandHandler(e); });
    });

    // The server gets a timeout of 300 and at most 3 sends, and reports its progress in
    // La_Progress.
    server_ = new pages::TransferServer(this, 300, 3, ui->La_Progress);
    keepOpenWhile([this] { return running_ || server_->transferring(); });
}

TFM_CfgFile::~TFM_CfgFile() = default;

void TFM_CfgFile::Bt_BrowseClick() {
    if (const auto file = platform::fileChooser().openFile(
            QStringLiteral("Update Configuration File"), kFilter)) {
        // Choosing a file to load clears the save path, so only one direction's path is filled at
        // a time.
        ui->Ed_SaveFile->clear();
        ui->Ed_UpgFile->setText(*file);
    }
}

void TFM_CfgFile::Bt_SavBrwClick() {
    if (const auto file = platform::fileChooser().saveFile(
            QStringLiteral("Load Settings to Local Hard Drive"), kFilter, QString())) {
        ui->Ed_SaveFile->clear();
        ui->Ed_SaveFile->setText(*file);
    }
}

void TFM_CfgFile::Bt_OKClick() {
    if (running_ || !command_)
        return;
    const QString path = ui->Ed_UpgFile->text();
    if (const rules::Check refusal = rt::checkConfigLoad(path, platform::fileExists(path)))
        return void(pages::refuse(*refusal, this));
    const auto parts = server_->prepare(path, ui->Ed_TfpSrv);
    if (!parts)
        return;
    // The device is given only the file name, because the server's root is already the file's
    // folder. The synchronous address write inside sendCommand reads this field before the full
    // path is put back.
    ui->Ed_UpgFile->setText(parts->name);
    saving = false;
    sendCommand(rt::kGetItem);
    ui->Ed_UpgFile->setText(path);
}

void TFM_CfgFile::Bt_UploadClick() {
    if (running_ || !command_)
        return;
    // The upload first asks where to save. A cancelled dialog leaves Ed_SaveFile as it was, and
    // the check below sees that value.
    Bt_SavBrwClick();
    const QString path = ui->Ed_SaveFile->text();
    if (const rules::Check refusal = rt::checkConfigSave(path))
        return void(pages::refuse(*refusal, this));
    const auto parts = server_->prepare(path, ui->Ed_TfpSrv);
    if (!parts)
        return;
    ui->Ed_UpgFile->setText(rt::configSaveName(parts->name));
    ui->La_TftpSrv->setEnabled(true);
    saving = true;
    sendCommand(rt::kPutItem);
    // Both fields are cleared once the command has gone out, whether or not it was taken.
    ui->Ed_UpgFile->clear();
    ui->Ed_SaveFile->clear();
}

bool TFM_CfgFile::sendCommand(int item) {
    setRunning(true);
    QvSNMPError failure;
    // The device must hold the server address and name before it is told to move the file.
    if (!pages::applyCommand(*address_, failure)) {
        commandHandler(failure);
        return false;
    }
    ui->CB_TfpCom->setCurrentIndex(item);
    if (!pages::applyCommand(*command_, failure)) {
        commandHandler(failure);
        return false;
    }
    return true;
}

void TFM_CfgFile::commandHandler(const QvSNMPError& result) {
    // The destructor resets running_ on every return path below, including after the restart wait.
    struct Done {
        TFM_CfgFile* page;
        ~Done() { page->setRunning(false); }
    } done{this};
    const auto tell = [](const rt::Message& m) { platform::message(m.caption, m.text); };
    // For a save, the answer is only reported; nothing is sent afterwards.
    if (saving)
        return tell(rt::configSaved(result.code == 0));
    if (result.code != 0)
        return tell(rt::configLoaded(false));
    // After a successful load the device is told to save its configuration; the load is reported
    // as successful only if that write is taken.
    ui->CB_UpgCom->setCurrentIndex(rt::kConfigSaveItem);
    QvSNMPError failure;
    const bool saved = pages::applyCommand(*upgrade_, failure);
    tell(rt::configLoaded(saved));
    if (!saved)
        return;
    // The wait dialog gets the configuration-specific tick count and text before it runs.
    pages::waitForRestartUnlessSaved(this, [](TFM_Waiting& wait) {
        wait.ticksBeforeReboot = rt::kConfigTicksBeforeReboot;
        wait.Label3->setText(rt::configRebootText());
    });
}

void TFM_CfgFile::setRunning(bool running) {
    running_ = running;
    for (QPushButton* button : {ui->Bt_Browse, ui->Bt_OK, ui->Bt_Upload, ui->Bt_SavBrw})
        button->setEnabled(!running);
}
