// The security of the primary SSID on the wireless page: authentication, WEP keys, pass phrase,
// RADIUS and accounting, and the secondary SSIDs kept consistent with it.
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/edit_state.h"
#include "pages/radio/wireless.h"
#include "platform/prompter.h"
#include "rules/wep_keys.h"
#include "tables/wireless.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace tw = tables::wireless;

namespace rw = rules::wireless;

namespace {

// These are the three WEP authentication names. fillAuthenticationItems uses them to drop a
// current non-WEP choice in modes limited to WEP.
const QStringList kWepTypes = {QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                               QStringLiteral("Open System / Shared Key")};

} // namespace

// --- Building and reading ---

void TFM_Wirless::buildSecurityLists() {
    // 1. Primary security.
    primarySecurity_ = addRequest(tw::kPrimarySecurity, {.kind = MVT_SV});
    // Each combo and key edit sits at its tw variable index. The four keys occupy four consecutive
    // variables starting at kSecFirstKey.
    primarySecurity_->BindComboBox(tw::kSecAuthentication, ui->Ed_SecAutha);
    primarySecurity_->BindComboBox(tw::kSecEncryption, ui->Ed_SecEncypa);
    primarySecurity_->BindComboBox(tw::kSecValidKey, ui->Ed_SecValKeya);
    for (int k = 0; k < 4; ++k)
        primarySecurity_->BindFormat(tw::kSecFirstKey + k, "%s", Ed_Keya[k]);
    primarySecurity_->Refresh();
    // The valid-key text is saved before validKeyItemsRule rebuilds the combo, so that the
    // device's choice can be selected again.
    storedValidKey_ = ui->Ed_SecValKeya->currentText();
    // 2. Key type.
    if (keyTypeSup_ == 1) {
        keyType_ = addRequest(tw::kKeyTypeList);
        keyType_->BindComboBox(0, ui->Ed_KeyType);
        // keyTypeSupported records whether the key-type list could be read.
        keyTypeSupported = keyType_->Refresh();
    }
    // 3. Secondary SSIDs.
    if (newMulti_ == 1) {
        multiState_ = addRequest(tw::kMultiState);
        multiState_->BindComboBox(0, ui->CB_MultEnable);
        multiState_->Refresh();
        // Any index above 0 counts as multi-SSID enabled at load. multiSsidConsistency later
        // compares against this value.
        multiSsidAtLoad = ui->CB_MultEnable->currentIndex() > 0;
        ssidTable_ = addRequest(tw::kSsidTable, {.kind = MVT_UMV, .keyCount = 2});
        ssidTable_->Refresh();
        // This runs after the SSID table is read, because validKeyItems works from edit(), which
        // copies the table rows.
        validKeyItemsRule();
    } else if (newMulti_ == 0) {
        guestState_ = addRequest(tw::kGuestState, {.kind = MVT_SV});
        guestState_->BindComboBox(0, ui->Master_ComboBox);
        for (int i = 0; i < tw::kGuests; ++i) {
            // Guest switches sit at 1+i and guest encryption at 4+i, with the master switch at 0.
            // The two ranges stay apart only while kGuests is at most 3.
            guestState_->BindComboBox(1 + i, Guest_ComboBox[i]);
            guestState_->BindComboBox(4 + i, GuestEncry_ComboBox[i]);
        }
        guestState_->Refresh();
        guestKeyIndex_ = addRequest(tw::kGuestKeyIndexList, {.kind = MVT_SV});
        for (int i = 0; i < tw::kGuests; ++i)
            guestKeyIndex_->BindComboBox(i, GuestKeyIndex_ComboBox[i]);
        guestKeyIndex_->Refresh();
    }
    // 4. RADIUS, primary and secondary, and the secondary accounting.
    primaryRadius_ = addRequest(tw::kPrimaryRadius, {.kind = MVT_SV});
    primaryRadius_->BindComboBox(0, ui->CiphertypeComboBox);
    primaryRadius_->BindFormat(1, "%u{n1x65535}", ui->RadiusportEdit);
    primaryRadius_->BindFormat(2, "%u{n300x9999999}", ui->GroupKeyEdit);
    primaryRadius_->BindFormat(3, "%s", ui->RadiusServerEdit);
    primaryRadius_->BindFormat(4, "%s", ui->RadiusSecretEdit);
    primaryRadius_->Refresh();
    // Whether the device has backup RADIUS and accounting servers.
    const auto supported = [this](std::span<const QvSNMPVarDef> flag) {
        QvSNMPRequest2Edits* read = addRequest(flag);
        return read->Refresh() && read->vars.item(0).value == u"1";
    };
    radiusBackup_ = supported(tw::kRadiusBackupSupport);
    accountingBackup_ = supported(tw::kAccountBackupSupport);
    // When backup RADIUS is unsupported, secondaryRadius_ is never created. readSecurityAtRefresh
    // and edit() check for that.
    if (radiusBackup_) {
        secondaryRadius_ = addRequest(tw::kSecondaryRadius);
        secondaryRadius_->BindFormat(0, "%s", ui->Ed_SecRadiusServer);
        secondaryRadius_->BindFormat(1, "%u{n1x65535}", ui->Ed_SecRadiusport);
        secondaryRadius_->BindFormat(2, "%s", ui->Ed_SecRadiusSecret);
        secondaryRadius_->BindComboBox(3, ui->CB_SecRadiusMode);
        secondaryRadius_->Refresh();
    }
    if (accountingBackup_) {
        secondaryAccounting_ = addRequest(tw::kSecondaryAccounting, {.kind = MVT_SV});
        secondaryAccounting_->BindComboBox(0, ui->CB_SecAccountMode);
        secondaryAccounting_->BindFormat(1, "%s", ui->Ed_SecAccountServer);
        secondaryAccounting_->BindFormat(2, "%u{n1x65535}", ui->Ed_SecAccountPort);
        secondaryAccounting_->Refresh();
    }
    // These saved texts are the reference values. storedGroupKey_ feeds the consistency check, and
    // storedCipher_ is the selection fillPskCipherItems restores.
    rememberRadiusTexts();
    // 5. Accounting.
    const QList<QWidget*> accountingControls = {ui->CB_AcntEnable, ui->Ed_AcntServer,
                                                ui->Ed_AcntPort,   ui->Label25,
                                                ui->Label5,        ui->Label26};
    // Without accounting support, the six accounting controls are hidden and accounting_ is never
    // created.
    accountingShown = spAccounting_ == 1;
    for (QWidget* w : accountingControls)
        w->setVisible(accountingShown);
    if (accountingShown) {
        accounting_ = addRequest(tw::kAccounting, {.kind = MVT_SV});
        accounting_->BindComboBox(0, ui->CB_AcntEnable);
        accounting_->BindFormat(1, "%s", ui->Ed_AcntServer);
        accounting_->BindFormat(2, "%u{n1x65535}", ui->Ed_AcntPort);
        accounting_->Refresh();
        // These set the enabled state of the accounting and secondary RADIUS fields from the
        // values just read.
        CB_AcntEnableChange();
        CB_SecRadiusModeChange();
    }
    // 6. Pass phrase.
    passPhrase_ = addRequest(tw::kPassPhrase, {.kind = MVT_SV});
    passPhrase_->BindComboBox(0, ui->CipherforPSKBox);
    passPhrase_->BindFormat(1, "%u{n300x9999999}", ui->GroupKeyPSKEdit);
    passPhrase_->BindFormat(2, "%s", ui->PassPhrasePSKEdit);
    passPhrase_->Refresh();
}

void TFM_Wirless::buildMultiSecurityLists() {
    // multiSecurity_ exists only in the multi-SSID scheme. Without it, multiSsidConsistency passes
    // straight away.
    if (newMulti_ == 1)
        multiSecurity_ = addRequest(tw::kMultiSecurity, {.kind = MVT_SV});
}

void TFM_Wirless::rememberRadiusTexts() {
    storedGroupKey_ = ui->GroupKeyEdit->text();
    storedCipher_ = ui->CiphertypeComboBox->currentText();
    storedRadiusServer_ = ui->RadiusServerEdit->text();
    storedRadiusPort_ = ui->RadiusportEdit->text();
    storedRadiusSecret_ = ui->RadiusSecretEdit->text();
}

// This rereads the same requests as buildSecurityLists and creates none. Optional requests are
// reread only if they were created.
void TFM_Wirless::readSecurityAtRefresh() {
    primarySecurity_->Refresh();
    if (keyTypeSup_ == 1 && keyType_) {
        // A successful read can set keyTypeSupported, but a failed one never clears it.
        if (keyType_->Refresh())
            keyTypeSupported = true;
    } else {
        ui->Ed_KeyType->setCurrentIndex(0);
    }
    if (newMulti_ == 1) {
        ssidTable_->Refresh();
        multiState_->Refresh();
        // The valid key is saved after primarySecurity_ has been read again, so the rebuild
        // selects the device's current value.
        storedValidKey_ = ui->Ed_SecValKeya->currentText();
        validKeyItemsRule();
    } else if (newMulti_ == 0) {
        guestState_->Refresh();
        guestKeyIndex_->Refresh();
    }
    primaryRadius_->Refresh();
    rememberRadiusTexts();
    if (accountingShown) {
        accounting_->Refresh();
        CB_AcntEnableChange();
    }
    passPhrase_->Refresh();
    if (secondaryRadius_) {
        secondaryRadius_->Refresh();
        CB_SecRadiusModeChange();
    }
    if (secondaryAccounting_)
        secondaryAccounting_->Refresh();
}

// --- Keys ---

void TFM_Wirless::keySizeAndTypeItems() {
    // The key sizes are always these three. Key types are filled locally only when the device does
    // not supply them (keyTypeSup_ 0).
    ui->Ed_KeySize->clear();
    ui->Ed_KeySize->addItems(
        {QStringLiteral("64 Bits"), QStringLiteral("128 Bits"), QStringLiteral("152 Bits")});
    ui->Ed_KeySize->setCurrentIndex(0);
    if (keyTypeSup_ == 0) {
        ui->Ed_KeyType->clear();
        ui->Ed_KeyType->addItems({QStringLiteral("HEX"), QStringLiteral("ASCII")});
        ui->Ed_KeyType->setCurrentIndex(0);
    }
    keyFieldsRule();
}

// The result is the index of the key edit that the valid-key selection names. With two items, the
// second one names the fourth key; for example, count 2 and index 1 give 3. Otherwise the position
// is used as it is, and it is -1 with no selection.
int TFM_Wirless::keyEditIndex() const {
    const int i = ui->Ed_SecValKeya->currentIndex();
    if (i < 0)
        return -1;
    if (ui->Ed_SecValKeya->count() == 2)
        return i == 0 ? 0 : 3;
    return i;
}

void TFM_Wirless::keyFieldsRule() {
    const int named = keyEditIndex();
    if (named >= 0) {
        // The named key's length selects its size: 10 characters select "64 Bits", 26 select "128
        // Bits" and 32 select "152 Bits". Any other length leaves the size as it is.
        switch (Ed_Keya[named]->text().size()) {
        case 10:
            ui->Ed_KeySize->setCurrentIndex(0);
            break;
        case 26:
            ui->Ed_KeySize->setCurrentIndex(1);
            break;
        case 32:
            ui->Ed_KeySize->setCurrentIndex(2);
            break;
        default:
            break;
        }
    }
    // Only the named key is writable. With -1, all four keys are read-only.
    for (int k = 0; k < 4; ++k)
        pages::setWritable(Ed_Keya[k], k == named);
}

void TFM_Wirless::keyLengths() {
    const int length =
        rules::wepKeyLength(ui->Ed_KeyType->currentIndex(), ui->Ed_KeySize->currentIndex());
    // A length of 0 from wepKeyLength leaves the current maximum lengths in place.
    if (length == 0)
        return;
    for (QLineEdit* key : Ed_Keya)
        QvEditHooks::of(*key).setMaxLength(length);
}

void TFM_Wirless::Ed_KeyTypeChange() {
    keyLengths();
}

void TFM_Wirless::Ed_KeySizeChange() {
    keyLengths();
}

// ASCII keys are kept as hexadecimal digits by the device and shown as characters. A key the
// device masks is left as it is.
void TFM_Wirless::asciiKeyDisplay() {
    // Conversion happens only when the device supplies the key type and the selected type is
    // "ASCII".
    if (keyTypeSup_ != 1 || ui->Ed_KeyType->currentText() != QLatin1String("ASCII"))
        return;
    for (QLineEdit* key : Ed_Keya) {
        if (!rules::isMaskedKey(key->text()))
            key->setText(rules::hexToAscii(key->text()));
    }
}

// --- Rules ---

int TFM_Wirless::authPosition() const {
    return ui->Ed_SecAutha->currentIndex();
}

void TFM_Wirless::Ed_SecAuthaTempChange() {
    // The visible list is a subset of Ed_SecAutha, so the selection is matched by text. If the
    // text is missing, Ed_SecAutha keeps its value.
    const int i = ui->Ed_SecAutha->findText(ui->Ed_SecAuthaTemp->currentText());
    if (i >= 0)
        ui->Ed_SecAutha->setCurrentIndex(i);
    securitySectionRule();
}

void TFM_Wirless::Ed_SecAuthaChange() {
    securitySectionRule();
}

void TFM_Wirless::Ed_SecEncypaChange() {
    securitySectionRule();
}

void TFM_Wirless::securitySectionRule() {
    // p is the position of the visible authentication text within the full list. If rw places it
    // in none of the three kinds, shown stays null and all four boxes are hidden.
    const int p = ui->Ed_SecAutha->findText(ui->Ed_SecAuthaTemp->currentText());
    // One settings box by the kind of authentication (enterprise: the primary and secondary
    // RADIUS boxes); the layout closes up over the others.
    QGroupBox* shown = nullptr;
    if (rw::isPersonal(p)) {
        shown = ui->GroupBox6;
        ui->Ed_SecEncypa->setEnabled(true);
    } else if (rw::isEnterprise(p)) {
        shown = ui->GroupBox5;
        ui->Ed_SecEncypa->setEnabled(true);
    } else if (rw::isWep(p)) {
        shown = ui->GroupBox4;
        // Any WEP choice other than the first visible item forces encryption to "Enable" and locks
        // the combo. For example, "Shared Key" at visible index 1 forces it, while "Open System"
        // at index 0 leaves it free.
        if (ui->Ed_SecAuthaTemp->currentIndex() != 0) {
            ui->Ed_SecEncypa->setCurrentIndex(ui->Ed_SecEncypa->findText(QStringLiteral("Enable")));
            ui->Ed_SecEncypa->setEnabled(false);
        } else {
            ui->Ed_SecEncypa->setEnabled(true);
        }
    }
    ui->GroupBox4->setVisible(shown == ui->GroupBox4);
    ui->GroupBox5->setVisible(shown == ui->GroupBox5);
    ui->GroupBox6->setVisible(shown == ui->GroupBox6);
    ui->GroupBox7->setVisible(shown == ui->GroupBox5);

    // With encryption on, the key controls are enabled and keyFieldsRule picks the single writable
    // key. With it off, all four keys become read-only.
    if (ui->Ed_SecEncypa->currentIndex() > 0) {
        keyFieldsRule();
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui->Ed_KeyType, ui->Ed_KeySize, ui->Ed_SecValKeya})
            w->setEnabled(true);
    } else {
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui->Ed_KeyType, ui->Ed_KeySize, ui->Ed_SecValKeya})
            w->setEnabled(false);
        for (QLineEdit* key : Ed_Keya)
            pages::setWritable(key, false);
    }
}

void TFM_Wirless::Ed_SecValKeyaChange() {
    keyFieldsRule();
    // The guest key-index check runs only in the guest scheme (newMulti_ 0). A refusal is shown,
    // but its result is not used here.
    if (newMulti_ == 0)
        guestKeyIndexCheck();
}

void TFM_Wirless::CB_AcntEnableChange() {
    // The secondary accounting fields follow their own mode only while primary accounting is on.
    // With accounting off, both are disabled, whatever their mode says.
    const bool on = ui->CB_AcntEnable->currentText() == QLatin1String("Enable");
    ui->Ed_AcntServer->setEnabled(on);
    ui->Ed_AcntPort->setEnabled(on);
    ui->CB_SecAccountMode->setEnabled(on);
    if (on) {
        CB_SecAccountModeChange();
    } else {
        ui->Ed_SecAccountServer->setEnabled(false);
        ui->Ed_SecAccountPort->setEnabled(false);
    }
}

void TFM_Wirless::CB_SecAccountModeChange() {
    const bool on = ui->CB_SecAccountMode->currentText() == QLatin1String("Enable");
    ui->Ed_SecAccountServer->setEnabled(on);
    ui->Ed_SecAccountPort->setEnabled(on);
}

void TFM_Wirless::CB_SecRadiusModeChange() {
    const bool on = ui->CB_SecRadiusMode->currentText() == QLatin1String("Enable");
    for (QLineEdit* e : {ui->Ed_SecRadiusServer, ui->Ed_SecRadiusport, ui->Ed_SecRadiusSecret})
        e->setEnabled(on);
}

// Secondary SSIDs using WPA take the second and third key slots: the primary SSID keeps the first
// and fourth.
int TFM_Wirless::ssidRowCount() const {
    // Without the SSID table, the count is zero, so edit() carries no SSID rows.
    return ssidTable_ ? ssidTable_->rows.count() : 0;
}

QString TFM_Wirless::ssidCell(int row, int var) const {
    return ssidTable_ ? ssidTable_->rows.cell(row, var) : QString();
}

void TFM_Wirless::validKeyItemsRule() {
    // items comes from edit(), which reads the valid-key combo before it is cleared. The saved
    // text is reselected if present, and the first item otherwise.
    const QStringList items = rw::validKeyItems(edit());
    ui->Ed_SecValKeya->clear();
    ui->Ed_SecValKeya->addItems(items);
    const auto i = items.indexOf(storedValidKey_);
    ui->Ed_SecValKeya->setCurrentIndex(i >= 0 ? static_cast<int>(i) : 0);
}

void TFM_Wirless::fillAuthenticationItems(int slot) {
    // Any rogue_ value other than 0 or 1 leaves the visible list untouched.
    if (rogue_ != 0 && rogue_ != 1)
        return;
    QStringList items;
    bool firstWhenMissing = true;
    bool onlyWep = false;
    const QString all[] = {QStringLiteral("Open System"),
                           QStringLiteral("Shared Key"),
                           QStringLiteral("Open System / Shared Key"),
                           QStringLiteral("WPA-Personal"),
                           QStringLiteral("WPA-Enterprise"),
                           QStringLiteral("WPA2-Personal"),
                           QStringLiteral("WPA2-Enterprise"),
                           QStringLiteral("WPA-Auto-Personal"),
                           QStringLiteral("WPA-Auto-Enterprise")};
    if (rogue_ == 1) {
        // With rogue_ 1, an access point gets all nine types, slots 1 to 3 get six and a client
        // gets three.
        if (slot == 0)
            items = QStringList(std::begin(all), std::end(all));
        else if (slot >= 1 && slot <= 3)
            items = {all[0], all[1], all[2], all[3], all[5], all[7]};
        else if (slot == 4)
            items = {all[0], all[1], all[3]};
    } else {
        if (slot == 0) {
            items = {all[0], all[1], all[2], all[3], all[4]};
            // With rogue_ 0, the four WPA2 and auto types are added for an access point only when
            // characters 1 to 4 of fwVer_ read "2.00" or "2.01".
            const QString version = fwVer_.mid(1, 4);
            if (version == QLatin1String("2.00") || version == QLatin1String("2.01"))
                items << all[5] << all[6] << all[7] << all[8];
            firstWhenMissing = false;
        } else if (slot >= 1 && slot <= 3) {
            items = {all[0], all[1], all[2]};
            onlyWep = true;
        } else if (slot == 4) {
            items = {all[0], all[1], all[3]};
            onlyWep = true;
        }
    }
    ui->Ed_SecAuthaTemp->clear();
    ui->Ed_SecAuthaTemp->addItems(items);
    int i = static_cast<int>(items.indexOf(ui->Ed_SecAutha->currentText()));
    // In modes limited to WEP, a current type outside kWepTypes is not kept. For example, a client
    // with "WPA-Personal" finds it in the list, but i becomes -1 and then 0, giving "Open System".
    if (onlyWep && !kWepTypes.contains(ui->Ed_SecAutha->currentText()))
        i = -1;
    // An access point with rogue_ 0 is the only case where a missing type leaves no selection.
    // Every other case falls back to the first item.
    if (i < 0 && firstWhenMissing && !items.isEmpty())
        i = 0;
    ui->Ed_SecAuthaTemp->setCurrentIndex(i);
    // SSID broadcast cannot be changed for a client.
    ui->CB_SSIDBcasta->setEnabled(slot != 4);
}

void TFM_Wirless::fillPskCipherItems(int slot) {
    QStringList items;
    // Slot 1 offers Auto and AES, and slot 2 offers only AES. Every other slot, including -1,
    // offers all three ciphers.
    if (slot == 1)
        items = {QStringLiteral("Auto"), QStringLiteral("AES")};
    else if (slot == 2)
        items = {QStringLiteral("AES")};
    else
        items = {QStringLiteral("Auto"), QStringLiteral("AES"), QStringLiteral("TKIP")};
    ui->CipherforPSKBox->clear();
    ui->CipherforPSKBox->addItems(items);
    const auto i = items.indexOf(storedCipher_);
    // The text saved in storedCipher_ is reselected if the new list has it, and the first item
    // otherwise.
    ui->CipherforPSKBox->setCurrentIndex(i >= 0 ? static_cast<int>(i) : 0);
}

// --- Apply ---

rw::Edit TFM_Wirless::edit() const {
    // edit() copies the page into one rw::Edit, so the rw rule functions run without touching
    // widgets. A combo counts as on only when its text is exactly "Enable".
    const auto enabled = [](const QComboBox* c) { return c->currentText() == u"Enable"; };
    rw::Edit e;
    e.fullLayout = fullLayout;
    e.rogue = rogue_;
    e.newMulti = newMulti_;
    e.ssid = ui->Ed_SSIDa->text();
    e.ssidG = ui->Ed_SSIDg->text();
    e.deviceMode = deviceMode();
    for (size_t i = 0; i < e.remotes.size(); ++i)
        e.remotes[i] = Ed_ReMAddra[i]->text();
    e.rootMac = ui->Ed_RoMAddra0->text();
    e.clientSsid = ui->Ed_SSID->text();
    e.multiSsidOn = enabled(ui->CB_MultEnable);
    for (int r = 0; r < ssidRowCount(); ++r)
        e.ssids.push_back({ssidCell(r, tw::kSsidColumnSsid), ssidCell(r, tw::kSsidColumnState),
                           ssidCell(r, tw::kSsidColumnAuth), ssidCell(r, tw::kSsidColumnEncryption),
                           ssidCell(r, tw::kSsidColumnKeyIndex)});
    e.auth = authPosition();
    e.shownAuth = ui->Ed_SecAuthaTemp->currentIndex();
    e.encryptionOn = enabled(ui->Ed_SecEncypa);
    e.keyType = ui->Ed_KeyType->currentIndex();
    e.keySize = ui->Ed_KeySize->currentIndex();
    e.validKey = keyEditIndex();
    e.validKeyEnabled = ui->Ed_SecValKeya->isEnabled();
    for (size_t k = 0; k < e.keys.size(); ++k)
        e.keys[k] = Ed_Keya[k]->text();
    e.groupKeyPsk = ui->GroupKeyPSKEdit->text();
    e.passPhrase = ui->PassPhrasePSKEdit->text();
    e.groupKey = ui->GroupKeyEdit->text();
    e.radiusServer = ui->RadiusServerEdit->text();
    e.radiusPort = ui->RadiusportEdit->text();
    // The secondary RADIUS and accounting settings count as on only when the device reported
    // backup support, whatever their combos show.
    e.secondaryRadiusOn = radiusBackup_ && enabled(ui->CB_SecRadiusMode);
    e.secRadiusServer = ui->Ed_SecRadiusServer->text();
    e.secRadiusPort = ui->Ed_SecRadiusport->text();
    // Accounting counts as shown only when its request was created.
    e.accountingShown = accountingShown && accounting_ != nullptr;
    e.accountingOn = enabled(ui->CB_AcntEnable);
    e.acntServer = ui->Ed_AcntServer->text();
    e.acntPort = ui->Ed_AcntPort->text();
    e.secondaryAccountingOn = accountingBackup_ && enabled(ui->CB_SecAccountMode);
    e.secAcntServer = ui->Ed_SecAccountServer->text();
    e.secAcntPort = ui->Ed_SecAccountPort->text();
    for (size_t n = 0; n < e.guests.size(); ++n)
        e.guests[n] = {enabled(Guest_ComboBox[n]), enabled(GuestEncry_ComboBox[n]),
                       GuestKeyIndex_ComboBox[n]->currentIndex()};
    return e;
}

// What the checks changed: the security a bridge falls back to, the encryption WPA turns on, the
// remote addresses filled in, a key in digits.
void TFM_Wirless::showChecked(const rw::Edit& checked) {
    // Only controls whose value differs are set. Encryption can only be turned on here, never off.
    if (checked.auth != ui->Ed_SecAutha->currentIndex())
        ui->Ed_SecAutha->setCurrentIndex(checked.auth);
    if (checked.encryptionOn && ui->Ed_SecEncypa->currentText() != u"Enable")
        ui->Ed_SecEncypa->setCurrentIndex(ui->Ed_SecEncypa->findText(QStringLiteral("Enable")));
    for (size_t i = 0; i < checked.remotes.size(); ++i)
        if (Ed_ReMAddra[i]->text() != checked.remotes[i])
            Ed_ReMAddra[i]->setText(checked.remotes[i]);
    for (size_t k = 0; k < checked.keys.size(); ++k)
        if (Ed_Keya[k]->text() != checked.keys[k])
            Ed_Keya[k]->setText(checked.keys[k]);
}

bool TFM_Wirless::guestKeyIndexCheck() {
    // A refusal is shown through pages::refuse, and its return value becomes the result. With no
    // refusal, the check passes.
    if (const rules::Check refusal = rw::guestKeyIndexCheck(edit()))
        return pages::refuse(*refusal, this);
    return true;
}

void TFM_Wirless::guestCleanup() {
    // Without the guest-state request (the multi-SSID scheme), there is nothing to clean.
    if (!guestState_)
        return;
    // The rule receives the visible AP-mode position, not modeSlot(), so its meaning depends on
    // which items the mask put into the selector.
    const rw::GuestCleanup cleanup = rw::guestCleanup(ui->Ed_SecAuthaTemp->currentText(),
                                                      ui->AD_SuperMode->currentText() == u"Disable",
                                                      ui->ED_APModeTempComboBox->currentIndex());
    if (!cleanup.write)
        return;
    const auto disable = [](QComboBox* combo) {
        combo->setCurrentIndex(combo->findText(QStringLiteral("Disable")));
    };
    if (cleanup.guestsOff) {
        disable(ui->Master_ComboBox);
        for (QComboBox* c : Guest_ComboBox)
            disable(c);
    }
    if (cleanup.encryptionOff)
        for (QComboBox* c : GuestEncry_ComboBox)
            disable(c);
    // The guest state is written only when the rule asks for a write, and after the combos have
    // been switched to "Disable".
    guestState_->Apply(true, true);
}

bool TFM_Wirless::multiSsidConsistency() {
    if (!multiSecurity_)
        return true;
    const rw::Edit e = edit();
    const rw::Consistency c = rw::consistency(e, storedGroupKey_, multiSsidAtLoad);
    // The group key is shared. The box in use (RADIUS for enterprise, PSK otherwise) is copied
    // into the other, and it becomes the new reference in storedGroupKey_.
    if (c.groupKeyShared) {
        const bool enterprise = rw::isEnterprise(e.auth);
        QLineEdit* source = enterprise ? ui->GroupKeyEdit : ui->GroupKeyPSKEdit;
        QLineEdit* copy = enterprise ? ui->GroupKeyPSKEdit : ui->GroupKeyEdit;
        storedGroupKey_ = source->text();
        copy->setText(source->text());
    }
    for (const QString& warning : c.warnings)
        platform::message(QStringLiteral("Warning"), warning);
    multiSsidAtLoad = c.multiSsidAtLoad;
    if (c.stripped.empty())
        return true;
    // Encryption off, then the first authentication type, for each SSID stripped.
    const auto values = [&c](const QvOptionSource& first) {
        // One value is sent per stripped SSID. For example, two stripped SSIDs give two copies of
        // the first option value.
        return QStringList(qsizetype(c.stripped.size()), QString::number(first.value));
    };
    const QStringList off = values(tw::kDisableEnable[0]);
    const QStringList open = values(tw::kAuthentication[0]);
    // Encryption is written off before authentication is reset. Because of &&, the authentication
    // write is skipped if the encryption write fails.
    return multiSecurity_->Apply(true, false, c.encryptionSends, &off) &&
           multiSecurity_->Apply(true, false, c.authenticationSends, &open);
}

bool TFM_Wirless::securityWrite() {
    // Personal security writes the security variables and then the pass phrase, in that order.
    // Enterprise writes security and then RADIUS. Every other kind writes the security variables
    // alone.
    if (writes_.personal)
        return pages::writeInOrder({{primarySecurity_, true, {.sends = writes_.security}},
                                    {passPhrase_, true, {.sends = writes_.passPhrase}}});
    if (writes_.enterprise)
        return pages::writeInOrder({{primarySecurity_, true, {.sends = writes_.security}},
                                    {primaryRadius_, true, {.sends = writes_.radius}}});
    return primarySecurity_->Apply(true, true, writes_.security);
}
