// The operating mode on the wireless page: the AP-mode selector and the layout it implies, the
// remote access points of the bridge modes, the root access point of the repeater and client
// modes, and the site survey.
#include "pages/common/edit_state.h"
#include "pages/radio/wireless.h"
#include "platform/prompter.h"
#include "rules/mac_text.h"
#include "tables/wireless.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace tw = tables::wireless;

namespace rw = rules::wireless;

// --- Lists ---

void TFM_Wirless::buildApModeList() {
    // Variable 0 feeds the device-mode combo and variables 1 to kRemoteMacs feed the remote MAC
    // edits in hexadecimal format. After each write, OnAfterSet runs macDisplayRule, which blanks
    // placeholder addresses and reapplies which edits are writable. The final Refresh reads the
    // device straight away.
    apMode_ = addRequest(tw::kApModeList, {.kind = MVT_SV});
    apMode_->BindComboBox(0, ui->ED_APModeComboBox);
    for (int i = 0; i < tw::kRemoteMacs; ++i)
        apMode_->BindFormat(1 + i, "%h", Ed_ReMAddra[i]);
    apMode_->OnAfterSet = [this] { macDisplayRule(); };
    apMode_->Refresh();
}

void TFM_Wirless::buildSurveyLists() {
    surveyTrigger_ = addRequest(tw::kSurveyTriggerList);
    // The trigger runs asynchronously with a 5000 ms timeout. Its result reaches
    // onSurveyTriggerDone through OnSetComplete, not through the return value of Apply.
    surveyTrigger_->mode = QvSNMPRequest2Controls::asynchronous;
    surveyTrigger_->timeout = 5000;
    surveyTrigger_->BindComboBox(0, ui->SiteScanComboBox);
    surveyTrigger_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& answer) {
        onSurveyTriggerDone(answer);
    };

    // The table is read with one key column. Its watched column is the WDS-support column and its
    // skip text is "0"; New_req2Edit decides what these two settings do to the rows.
    surveyTable_ = addRequest<New_req2Edit>(tw::kSurveyTable, {.kind = MVT_UMV, .keyCount = 1});
    surveyTable_->timeout = 1000;
    surveyTable_->watchedIndex = tw::kSurveySupportWds;
    surveyTable_->skipText = QStringLiteral("0");
    surveyTable_->AttachListView(ui->SiteServeyListView, true);
    // After every table read, the scan button is enabled again. Columns 1 to kSurveySupportWds-1
    // are sized to their contents, and the key column and the WDS-support column are hidden.
    surveyTable_->OnAfterGet = [this] {
        surveyIdle = true;
        ui->SiteScan->setEnabled(true);
        for (int c = 1; c < tw::kSurveySupportWds; ++c)
            ui->SiteServeyListView->resizeColumnToContents(c);
        ui->SiteServeyListView->setColumnHidden(0, true);
        ui->SiteServeyListView->setColumnHidden(tw::kSurveySupportWds, true);
        StatusPanel->setText(QStringLiteral("Get complete."));
    };
}

// --- Selector and layout ---

void TFM_Wirless::apModeSelectorFill() {
    // Each bit adds one item, in a fixed order. For example, mask 20 (16|4) gives "Access Point"
    // and "PtP Bridge". Mask 48 (16|32) reaches 32, so the bridge items switch to their WDS names,
    // giving "Access Point" and "WDS".
    const int mask = apModeMask_;
    const bool wdsNames = mask >= 32;
    ui->ED_APModeTempComboBox->clear();
    if (mask & 16)
        ui->ED_APModeTempComboBox->addItem(QStringLiteral("Access Point"));
    if (mask & (8 | 4))
        ui->ED_APModeTempComboBox->addItem(wdsNames ? QStringLiteral("WDS with AP")
                                                    : QStringLiteral("PtP Bridge"));
    if (mask & (64 | 32))
        ui->ED_APModeTempComboBox->addItem(wdsNames ? QStringLiteral("WDS")
                                                    : QStringLiteral("PtMP Bridge"));
    if (mask & 2)
        ui->ED_APModeTempComboBox->addItem(QStringLiteral("AP Repeater"));
    if (mask & 1)
        ui->ED_APModeTempComboBox->addItem(QStringLiteral("AP Client"));

    // The item carrying the device's own mode wins; the bridge modes are otherwise shown under
    // the WDS names.
    const QString device = ui->ED_APModeComboBox->currentText();
    // If the device text is empty, or has no match after the bridge mapping, i stays -1 and
    // setCurrentIndex(-1) leaves the selector with no selection.
    int i = device.isEmpty() ? -1 : ui->ED_APModeTempComboBox->findText(device);
    if (i < 0) {
        if (device == QLatin1String("PtP Bridge") || device == QLatin1String("PtMP Bridge"))
            i = ui->ED_APModeTempComboBox->findText(QStringLiteral("WDS with AP"));
        else if (device == QLatin1String("PtP Without") || device == QLatin1String("P2MP Without"))
            i = ui->ED_APModeTempComboBox->findText(QStringLiteral("WDS"));
    }
    ui->ED_APModeTempComboBox->setCurrentIndex(i);
}

// What the visible selection means, whatever its position in the list.
int TFM_Wirless::modeSlot() const {
    // Both naming schemes map to the same slot, so callers work regardless of which names the mask
    // chose. With no selection, or an unknown text, the result is -1.
    const QString text = ui->ED_APModeTempComboBox->currentText();
    if (text == QLatin1String("Access Point"))
        return 0;
    if (text == QLatin1String("WDS with AP") || text == QLatin1String("PtP Bridge"))
        return 1;
    if (text == QLatin1String("WDS") || text == QLatin1String("PtMP Bridge"))
        return 2;
    if (text == QLatin1String("AP Repeater"))
        return 3;
    if (text == QLatin1String("AP Client"))
        return 4;
    return -1;
}

// This is the position in the device-mode combo, which readOnlyRule compares with the rw mode
// constants.
int TFM_Wirless::deviceMode() const {
    return ui->ED_APModeComboBox->currentIndex();
}

void TFM_Wirless::ED_APModeTempComboBoxtestChange() {
    // Nothing happens until fullLayout is set, so programmatic fills of the selector during
    // loading cause no layout or warnings.
    if (!fullLayout)
        return;
    // 1. The device mode behind the visible one.
    const QString text = ui->ED_APModeTempComboBox->currentText();
    // The mapping is one-way. "WDS with AP" always becomes "PtMP Bridge", even though
    // apModeSelectorFill also shows "PtP Bridge" under that name. If findText finds nothing, the
    // device combo is set to -1.
    const QString device = text == QLatin1String("WDS with AP") ? QStringLiteral("PtMP Bridge")
                           : text == QLatin1String("WDS")       ? QStringLiteral("P2MP Without")
                                                                : text;
    ui->ED_APModeComboBox->setCurrentIndex(ui->ED_APModeComboBox->findText(device));
    // 2.
    modeLayout();
    // This runs after modeLayout, so readOnlyRule (reached through macDisplayRule) has the final
    // say, by device mode, over the root MAC and SSID writability that modeLayout set by slot.
    // securitySectionRule comes next because modeLayout refilled the authentication selector it
    // reads.
    macDisplayRule();
    securitySectionRule();
    // 3.
    multiSsidModeWarning();
}

void TFM_Wirless::multiSsidModeWarning() {
    // A warning is shown only when modeNotice returns a text.
    if (const std::optional<QString> notice = rules::wireless::modeNotice(
            newMulti_, mssidAndWds_, modeSlot(),
            ui->CB_MultEnable->currentText() == QLatin1String("Enable")))
        platform::message(QStringLiteral("Warning"), *notice);
}

void TFM_Wirless::modeLayout() {
    // The form stacks the WDS, repeater and survey boxes above the security settings; each mode
    // shows the ones it uses and the layout closes up over the others.
    const int slot = modeSlot();
    // With slot -1, none of the branches runs, so the labels and boxes keep their previous
    // visibility.
    if (slot == 0) {
        ui->Label1->show();
        ui->Ed_SSIDa->show();
        ui->GroupBox1->hide();
        ui->GroupBox2->hide();
        ui->GroupBox3->hide();
    } else if (slot == 1 || slot == 2) {
        ui->Label1->show();
        ui->Ed_SSIDa->show();
        ui->GroupBox1->setTitle(slot == 1 ? QStringLiteral(" WDS with AP ")
                                          : QStringLiteral(" WDS without AP "));
        ui->GroupBox1->show();
        ui->GroupBox2->hide();
        // In the WDS modes, the survey box appears only when wdsSite_ is 1.
        ui->GroupBox3->setVisible(wdsSite_ == 1);
    } else if (slot == 3 || slot == 4) {
        ui->Label1->hide();
        ui->Ed_SSIDa->hide();
        ui->GroupBox1->hide();
        ui->GroupBox2->setTitle(slot == 3 ? QStringLiteral(" AP Repeater ")
                                          : QStringLiteral(" AP Client "));
        ui->GroupBox2->show();
        ui->GroupBox3->show();
        pages::setWritable(ui->Ed_RoMAddra0, slot == 3);
        pages::setWritable(ui->Ed_SSID, slot == 4);
    }

    // The authentication list is refilled only for a known slot, because fillAuthenticationItems
    // chooses its list by slot.
    if (slot >= 0)
        fillAuthenticationItems(slot);

    // Channels: automatic scan only for an access point; a client follows its root AP.
    if (slot == 0) {
        // An access point rereads the auto-scan setting when the device supports it, and
        // CB_AuScChange then applies it. Every other known slot clears and locks the checkbox; the
        // channel stays editable except for a client.
        if (autoScanSupported)
            autoScan_->Refresh();
        CB_AuScChange();
        ui->CB_AuSc->setEnabled(true);
    } else if (slot >= 1) {
        ui->CB_AuSc->setChecked(false);
        ui->CB_AuSc->setEnabled(false);
        ui->CB_Chana->setEnabled(slot != 4);
    }
    // The cipher list is refilled even for slot -1, which gets the full three-item list.
    fillPskCipherItems(slot);
    if (turbo_ == 0)
        mirrorSuperMode();
}

// --- Remote addresses ---

void TFM_Wirless::macDisplayRule() {
    for (QLineEdit* e : Ed_ReMAddra) {
        // Edits that hold the rules::kFreeMac placeholder are shown empty, for the remote
        // addresses and both root-address edits alike.
        if (e->text() == rules::kFreeMac)
            e->clear();
    }
    for (QLineEdit* e : {ui->Ed_RoMAddra0, ui->Ed_CRoMAddra0}) {
        if (e->text() == rules::kFreeMac)
            e->clear();
    }
    readOnlyRule();
}

void TFM_Wirless::readOnlyRule() {
    const int mode = deviceMode();
    // Without a device mode, the writability of the edits stays unchanged.
    if (mode < 0)
        return;
    const bool pointToPoint = mode == rw::kPtpBridge || mode == rw::kPtpWithout;
    const bool pointToMulti = mode == rw::kPtmpBridge || mode == rw::kP2mpWithout;
    // The first remote edit is writable in either point-to-point or point-to-multipoint mode. The
    // others are writable only in point-to-multipoint mode.
    pages::setWritable(Ed_ReMAddra[0], pointToPoint || pointToMulti);
    for (int i = 1; i < tw::kRemoteMacs; ++i)
        pages::setWritable(Ed_ReMAddra[i], pointToMulti);
    pages::setWritable(ui->Ed_RoMAddra0, mode == rw::kRepeater);
    pages::setWritable(ui->Ed_CRoMAddra0, mode == rw::kClient);
    pages::setWritable(ui->Ed_SSID, mode == rw::kClient);
}

// --- Site survey ---

void TFM_Wirless::SiteScanClick() {
    // Selecting "refresh" in the trigger combo is what the following Apply writes to start the
    // scan.
    ui->SiteScanComboBox->setCurrentIndex(
        ui->SiteScanComboBox->findText(QStringLiteral("refresh")));
    surveyIdle = false;
    ui->SiteScan->setEnabled(false);
    ui->SiteServeyListView->clear();
    ui->SiteServeyListView->setColumnHidden(0, true);
    ui->StatusBar->clearMessage();
    StatusPanel->setText(QStringLiteral("Scan..."));
    // A trigger that cannot even be sent ends the scan at once, so the page can still close.
    QvSNMPError refused;
    // The handler captures the local refused by reference, so it must be cleared before this
    // function returns. Apply reports a send failure through onComplete; the lambda copies that
    // error into refused.
    surveyTrigger_->onComplete = [&refused](const QvSNMPError& e) { refused = e; };
    const bool sent = surveyTrigger_->Apply(true, true);
    surveyTrigger_->onComplete = nullptr;
    if (!sent) {
        // A failure may arrive with code 0. Forcing the code to -1 makes onSurveyTriggerDone take
        // its failure branch and re-enable the scan button.
        if (refused.code == 0)
            refused.code = -1;
        onSurveyTriggerDone(refused);
    }
}

void TFM_Wirless::onSurveyTriggerDone(const QvSNMPError& answer) {
    // A nonzero code ends the scan at once, and the device's error text goes to the status panel.
    if (answer.code != 0) {
        surveyIdle = true;
        ui->SiteScan->setEnabled(true);
        StatusPanel->setText(QStringLiteral("Site survey : ") + answer.text);
        return;
    }
    StatusPanel->setText(QStringLiteral("Site survey success,please wait ..."));
    // The table is reread from row 1. OnAfterGet also re-enables the button on success.
    surveyTable_->rowNumber = 1;
    surveyTable_->Refresh();
    // However the read ended, the scan is over.
    surveyIdle = true;
    ui->SiteScan->setEnabled(true);
}

void TFM_Wirless::SiteServeyListViewClick() {
    const QTreeWidgetItem* row = ui->SiteServeyListView->currentItem();
    if (!row)
        return;
    // The BSSID is uppercased before it is compared with, and written into, the remote edits.
    // surveyPick either refuses or names a slot. A slot of -1 without a refusal changes nothing.
    const QString bssid = row->text(tw::kSurveyBssidColumn).toUpper();
    std::array<QString, tw::kRemoteMacs> remotes;
    for (size_t i = 0; i < remotes.size(); ++i)
        remotes[i] = Ed_ReMAddra[i]->text();
    const rules::wireless::SurveyPick pick = rules::wireless::surveyPick(bssid, remotes);
    if (pick.refusal)
        pages::refuse(*pick.refusal, this);
    else if (pick.slot >= 0)
        Ed_ReMAddra[size_t(pick.slot)]->setText(bssid);
}
