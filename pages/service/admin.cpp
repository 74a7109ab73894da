/*
 * Reads the device login once at creation, keeping its password in storedPassword_ and emptying
 * the edit that received it. OK runs the shared login checks against that stored password and
 * writes only the variables prepareWrite selects from the five edits. After a successful write it
 * clears the password edits and waits for the device to restart. Cancel only closes.
 */
#include "pages/service/admin.h"

#include "rules/messages.h"
#include "tables/admin.h"

using namespace tables::admin;
namespace msg = rules::msg;

TFM_Admin::TFM_Admin(QWidget* owner) : FormPage(owner) {
    handle(ui->OK, &QPushButton::clicked, &TFM_Admin::OKClick);
    handle(ui->Cancel, &QPushButton::clicked, &TFM_Admin::CancelClick);
    FormCreate();
}

TFM_Admin::~TFM_Admin() = default;

pages::login::Fields TFM_Admin::fields() const {
    return {ui->Ed_Usr, ui->Ed_OPwd, ui->Ed_NPwd, ui->Ed_CNP, ui->Ed_Pwd};
}

void TFM_Admin::FormCreate() {
    guard([this] {
        login_ = addRequest(kLogin, {.status = ui->StatusBar});
        pages::bind(*login_, {{kUserName, ui->Ed_Usr}, {kPassword, ui->Ed_Pwd}});
        if (login_->Refresh())
            storedPassword_ = ui->Ed_Pwd->text();
        // Only the check needs the password; no field shows it.
        ui->Ed_Pwd->clear();
    });
    pages::login::setLimits(fields());
}

void TFM_Admin::CancelClick() {
    close();
}

void TFM_Admin::OKClick() {
    if (!pages::login::checksPass(fields(), storedPassword_))
        return;
    const bool written = pages::apply(*login_, {.sends = pages::login::prepareWrite(fields())});
    ui->Ed_Pwd->clear();
    if (!written)
        return pages::showStatus(ui->StatusBar, msg::kSettingError);
    // With no new password typed, the next check still compares against the old stored one.
    if (!ui->Ed_NPwd->text().isEmpty())
        storedPassword_ = ui->Ed_NPwd->text();
    for (QLineEdit* e : {ui->Ed_OPwd, ui->Ed_NPwd, ui->Ed_CNP})
        e->clear();
    pages::waitForRestart(this);
}
