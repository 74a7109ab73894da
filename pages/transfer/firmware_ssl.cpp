/*
 * Updates firmware through the FirmwareUpload helper, and installs an SSL certificate and key that
 * the device fetches over FTP. Both share one TransferServer and one set of buttons: enableUploads
 * switches the buttons off while either job runs. The page stays open while a certificate update
 * or a transfer is under way. The certificate path writes the FTP account synchronously and then
 * the certificate request asynchronously; certificateHandler reports the outcome and, on success,
 * writes the restart flag and waits for the restart.
 */
#include "pages/transfer/firmware_ssl.h"

#include "pages/transfer/command_step.h"
#include "pages/transfer/firmware_upload.h"
#include "pages/transfer/transfer_server.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "rules/transfer.h"
#include "snmplib/qv_exception.h"
#include "tables/firmware_ssl.h"

#include <QLabel>

namespace rt = rules::transfer;

namespace {
const QString kCertificateFilter = QStringLiteral("Certificates (*.der *.pem);;All files (*)");

} // namespace

TFM_FirewareSSL::TFM_FirewareSSL(QWidget* owner) : FormPage(owner) {
    statusPanel = pages::addStatusPanel(ui->StatusBar);
    setStatusOutput(statusPanel);
    handle(ui->Bt_Browse, &QPushButton::clicked, &TFM_FirewareSSL::Bt_BrowseClick);
    handle(ui->Bt_CBrowse, &QPushButton::clicked, &TFM_FirewareSSL::Bt_CBrowseClick);
    handle(ui->Bt_KBrowse, &QPushButton::clicked, &TFM_FirewareSSL::Bt_KBrowseClick);
    handle(ui->Bt_Upload, &QPushButton::clicked, &TFM_FirewareSSL::Bt_UploadClick);
    handle(ui->Bt_CUpload, &QPushButton::clicked, &TFM_FirewareSSL::Bt_CUploadClick);

    // The server gets a timeout of 3000 and at most 3 sends, and reports its progress in
    // La_Progress.
    server_ = new pages::TransferServer(this, 3000, 3, ui->La_Progress);
    keepOpenWhile([this] { return certificateRunning_ || server_->transferring(); });
    guard([this] {
        namespace tfs = tables::firmware_ssl;
        // These options are shared by the FTP, version and restart requests; the certificate
        // request adds a longer timeout.
        const pages::RequestOptions async{.status = statusPanel, .asynchronous = true};
        ftp_ = addRequest(tfs::kFtp, async);
        pages::bind(*ftp_, {{tfs::kFtpServer, ui->Ed_FtpSrv},
                            {tfs::kFtpUser, ui->Ed_UserName},
                            {tfs::kFtpPassword, ui->Ed_Password}});
        ftp_->Refresh();
        version_ = addRequest(tfs::kVersion, async);
        pages::bind(*version_, {{tfs::kFirmwareVersion, ui->Ed_FwVersion}});
        version_->Refresh();
        certificate_ = addRequest(tfs::kCertificate,
                                  {.status = statusPanel, .asynchronous = true, .timeout = 30000});
        pages::bind(*certificate_, {{tfs::kCertificateFile, ui->EDT_Certificate},
                                    {tfs::kKeyFile, ui->EDT_Key},
                                    {tfs::kSslCommand, ui->CB_SslUpdt}});
        certificate_->OnSetCompleteLater(this,
                                         [this](const QvSNMPError& e) { certificateHandler(e); });
        restart_ = addRequest(tfs::kRestart, async);
        pages::bind(*restart_, {{tfs::kRestartAfterUpdate, ui->CB_Reboot}});
        // StatusBar serves as both the transfer and the upgrade status output. The steps ask for a
        // 60-second update count-down and a count-down for the reboot.
        upload_ = new pages::FirmwareUpload(this, server_,
                                            {ui->Ed_UpgFile, ui->Ed_TfpSrv, ui->CB_TfpCom,
                                             ui->CB_UpgCom, ui->StatusBar, ui->StatusBar},
                                            {60, true});
        // The helper switches these buttons off during its own run and back on in finish.
        upload_->enableButtons = [this](bool on) { enableUploads(on); };
    });
}

TFM_FirewareSSL::~TFM_FirewareSSL() = default;

void TFM_FirewareSSL::Bt_BrowseClick() {
    if (upload_)
        upload_->browse();
}

void TFM_FirewareSSL::Bt_CBrowseClick() {
    if (const auto file = platform::fileChooser().openFile(
            QStringLiteral("Upload Certificate From File"), kCertificateFilter))
        ui->EDT_Certificate->setText(*file);
}

void TFM_FirewareSSL::Bt_KBrowseClick() {
    if (const auto file = platform::fileChooser().openFile(QStringLiteral("Upload Key From File"),
                                                           kCertificateFilter))
        ui->EDT_Key->setText(*file);
}

void TFM_FirewareSSL::Bt_UploadClick() {
    // A firmware update does not start while a certificate update runs; Bt_CUploadClick refuses
    // the reverse case.
    if (upload_ && !certificateRunning_)
        upload_->start();
}

void TFM_FirewareSSL::Bt_CUploadClick() {
    if (!certificate_ || certificateRunning_ || (upload_ && upload_->running()))
        return;
    ui->CB_UpgCom->setCurrentIndex(rt::kRebootItem);
    if (const rules::Check refusal = rt::checkCertificate(
            ui->Ed_FtpSrv->text(), ui->EDT_Certificate->text(), ui->EDT_Key->text()))
        return void(pages::refuse(*refusal, this));
    statusPanel->setText(rt::certificateLoading());
    ui->CB_SslUpdt->setCurrentIndex(rt::kCertUpdateItem);
    certificateRunning_ = true;
    enableUploads(false);
    // The device must hold the FTP account before it is told to fetch: a refused account stops
    // the update here.
    ftp_->mode = QvSNMPRequest2Controls::synchronous;
    QvSNMPError failure;
    const bool accountTaken = pages::applyCommand(*ftp_, failure);
    // Restored at once, so that later uses of the account request stay asynchronous.
    ftp_->mode = QvSNMPRequest2Controls::asynchronous;
    // The certificate request is not sent when the account was refused; both failures reach the
    // handler with the failure that stopped them.
    if (!accountTaken || !pages::applyCommand(*certificate_, failure))
        certificateHandler(failure);
}

void TFM_FirewareSSL::certificateHandler(const QvSNMPError& result) {
    // The buttons come back on both outcomes.
    enableUploads(true);
    if (result.code != 0) {
        certificateRunning_ = false;
        statusPanel->setText(rt::certificateDone(false));
        const rt::Message failed = rt::certificateFailed();
        platform::message(failed.caption, failed.text);
        return;
    }
    statusPanel->setText(rt::certificateDone(true));
    ui->CB_Reboot->setCurrentIndex(rt::kRestartTrue);
    QvSNMPError failure;
    // The result of the restart write is not checked; the restart wait runs either way.
    pages::applyCommand(*restart_, failure);
    // Cleared before the wait, so from now on only an active transfer keeps the page open.
    certificateRunning_ = false;
    pages::waitForRestart(this);
}

void TFM_FirewareSSL::enableUploads(bool on) {
    ui->Bt_Upload->setEnabled(on);
    ui->Bt_CUpload->setEnabled(on);
    ui->Bt_Browse->setEnabled(on);
}
