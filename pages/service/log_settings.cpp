/*
 * Builds the log setting page from one or two SNMP lists: the log list (event levels, remote log
 * state and server) is always bound, and the SMTP list only when the device's e-mail flag reads 1.
 * The constructor runs FormCreate before FormShow because FormShow relies on smtpSupported_, which
 * FormCreate sets. Bt_ApplyClick passes the typed texts to rules::log_settings::apply, puts its
 * outcome into the bound controls, writes the log list and then the SMTP list, and calls read()
 * whether or not the write succeeded. The SMTP edits are enabled only while CB_SMTPStatus is
 * checked.
 */
#include "pages/service/log_settings.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "rules/log_settings.h"
#include "rules/messages.h"
#include "tables/log_settings.h"

using namespace tables::log_settings;
namespace msg = rules::msg;

namespace {
const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
constexpr int kAddressLength = 15;
constexpr int kNameLength = 64;

// Only text equal to msg::kFreeAddress is cleared, so the operator sees an empty field instead of
// the device's free-address value; any other text stays.
void emptyFreeAddress(QLineEdit* edit) {
    if (edit->text() == msg::kFreeAddress)
        edit->clear();
}
} // namespace

TFM_LogSet::TFM_LogSet(QWidget* owner) : FormPage(owner) {
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_LogSet::Bt_ApplyClick);
    handle(ui->Bt_Cancel, &QPushButton::clicked, &TFM_LogSet::Bt_CancelClick);
    handle(ui->CB_SMTPStatus, &QCheckBox::toggled, &TFM_LogSet::CB_SMTPStatusClick);
    // Hidden until FormShow decides from smtpSupported_, so the SMTP group never flashes up on a
    // device without it.
    ui->GB_SMTP->setVisible(false);
    FormCreate();
    FormShow();
}

TFM_LogSet::~TFM_LogSet() = default;

void TFM_LogSet::FormCreate() {
    // The capability counts only as 1: any other answer is a device without e-mail notification.
    smtpSupported_ = flag(pages::flags::Ed_SpSmtp) == 1;
    guard([this] {
        log_ = addRequest(kLog, {.kind = MVT_SV, .silent = true});
        pages::bind(*log_, {{kSystemLevel, ui->SysLevCeBox},
                            {kWirelessLevel, ui->WirelessLevCeBox},
                            {kNoticeLevel, ui->NoticeLevCeBox},
                            {kRemoteLogState, ui->RemoteStateComBox},
                            {kLogServer, ui->LogServerEdit}});
        // Without SMTP, smtp_ stays nullptr; read() checks for that, and the nullptr is what
        // writeInOrder receives in Bt_ApplyClick.
        if (smtpSupported_) {
            smtp_ = addRequest(kSmtp, {.silent = true});
            pages::bind(*smtp_, {{kSmtpStateVar, ui->CB_SMTPStatus},
                                 {kSmtpServer, ui->EDT_Server},
                                 {kSmtpSender, ui->EDT_Sender},
                                 {kSmtpRecipient, ui->EDT_Recipient}});
        }
    });
    // Read failures at opening are silent: the fields stay as designed.
    read();
    QvEditHooks::of(*ui->LogServerEdit).setMaxLength(kAddressLength);
    QvEditHooks::of(*ui->EDT_Server).setMaxLength(kAddressLength);
    QvEditHooks::of(*ui->EDT_Sender).setMaxLength(kNameLength);
    QvEditHooks::of(*ui->EDT_Recipient).setMaxLength(kNameLength);
}

void TFM_LogSet::FormShow() {
    // Without e-mail notification the form closes up over the SMTP group.
    ui->GB_SMTP->setVisible(smtpSupported_);
    if (smtpSupported_)
        emptyFreeAddress(ui->EDT_Server);
    // Brings the enabled state of the SMTP edits in line with the checkbox value that was just
    // read.
    CB_SMTPStatusClick();
}

void TFM_LogSet::read() {
    guard([this] {
        if (log_)
            log_->Refresh();
        if (smtp_)
            smtp_->Refresh();
    });
    // Runs after the refresh, so the SMTP edits follow the state the device returned and not the
    // state from before the read.
    CB_SMTPStatusClick();
    // Both server edits are tidied whether or not they were refreshed; EDT_Server keeps its text
    // unless that text is the free address.
    emptyFreeAddress(ui->LogServerEdit);
    emptyFreeAddress(ui->EDT_Server);
}

void TFM_LogSet::CB_SMTPStatusClick() {
    const bool on = ui->CB_SMTPStatus->isChecked();
    for (QLineEdit* e : {ui->EDT_Server, ui->EDT_Sender, ui->EDT_Recipient})
        e->setEnabled(on);
}

void TFM_LogSet::Bt_ApplyClick() {
    const rules::log_settings::Apply outcome = rules::log_settings::apply(
        {ui->LogServerEdit->text(), smtpSupported_, ui->CB_SMTPStatus->isChecked(),
         ui->EDT_Server->text(), ui->EDT_Sender->text(), ui->EDT_Recipient->text()});
    // A refusal returns before any control is changed or anything is written, so the fields keep
    // what the operator typed.
    if (outcome.refusal)
        return void(pages::refuse(*outcome.refusal, this));
    // The remote state is not taken from the combo as the operator left it; the rules decide it,
    // for example off when the server field is empty.
    ui->RemoteStateComBox->setCurrentIndex(
        ui->RemoteStateComBox->findText(outcome.remoteLog ? kEnable : kDisable));
    // LogServerEdit is bound to kLogServer, so the text set here is the one the log list write
    // sends.
    ui->LogServerEdit->setText(outcome.logServer);
    // The log list is always written; the SMTP list is written only when outcome.writeSmtp is set,
    // and only its outcome.smtpSends variables.
    if (pages::writeInOrder({{log_}, {smtp_, outcome.writeSmtp, {.sends = outcome.smtpSends}}})) {
        pages::waitForRestartUnlessSaved(this);
        pages::showStatus(ui->StatusBar1, msg::kSetSuccess);
    } else {
        pages::showStatus(ui->StatusBar1, msg::kSetError);
    }
    // The address 0.0.0.0 is never shown.
    read();
}

void TFM_LogSet::Bt_CancelClick() {
    close();
}
