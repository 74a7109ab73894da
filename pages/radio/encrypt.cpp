/*
 * Implements the wireless encryption page. It reads the security settings, the AP mode, the
 * codebase, the security server and the passphrase through bound requests, shows the keys masked,
 * and enables controls by authentication class. Apply runs the selection checks and
 * rules::encrypt::apply on a snapshot of the widgets (edit()). It then writes the security,
 * passphrase and server requests in that order, sending only the variables the outcome names. On
 * success it waits for a restart unless the device supports save-and-activate. Refresh reads again
 * and restores the last stored authentication choice.
 */
#include "pages/radio/encrypt.h"

#include "app/module_texts.h"
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/edit_state.h"
#include "pages/common/selection.h"
#include "rules/encrypt.h"
#include "rules/messages.h"
#include "rules/wep_keys.h"
#include "tables/encrypt.h"

namespace te = tables::encrypt;
namespace msg = rules::msg;
namespace re = rules::encrypt;

namespace {
// Request timeouts are in hundredths of a second, so 5000 is 50 seconds.
constexpr int kSecurityTimeout = 5000;
const QString kEnable = QStringLiteral("Enable");
const QString kHex = QStringLiteral("HEX");
} // namespace

TFM_Encrypt::TFM_Encrypt(QWidget* owner) : FormPage(owner) {
    // Position k in both arrays is key k, the variable te::kFirstKey + k.
    hexKeys_ = {ui->Ed_Key1a, ui->Ed_Key2a, ui->Ed_Key3a, ui->Ed_Key4a};
    asciiKeys_ = {ui->Ed_Key1t, ui->Ed_Key2t, ui->Ed_Key3t, ui->Ed_Key4t};
    // The second radio's tab stays hidden: the module manages radio instance 1.
    ui->PC_Encryption->setTabVisible(ui->PC_Encryption->indexOf(ui->TS_80211g), false);
    ui->Ed_RadiusSec->setEchoMode(QLineEdit::Password);
    // The operator's choices: values shown from the device run no rule of their own.
    handle(ui->CB_SecAutha, &QComboBox::activated, &TFM_Encrypt::CB_SecAuthaChange);
    // Changing the encryption runs the same rule as changing the authentication.
    handle(ui->CB_SecEncypa, &QComboBox::activated, &TFM_Encrypt::CB_SecAuthaChange);
    handle(ui->CB_KeyTypeA, &QComboBox::activated, &TFM_Encrypt::CB_KeyTypeAChange);
    // A change of key size or valid key masks the keys again, at the lengths of the chosen size.
    handle(ui->CB_KeySizeA, &QComboBox::activated, &TFM_Encrypt::CB_KeyTypeAChange);
    handle(ui->CB_SecValKeya, &QComboBox::activated, &TFM_Encrypt::CB_KeyTypeAChange);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_Encrypt::Bt_ApplyClick);
    handle(ui->Bt_Ref, &QPushButton::clicked, &TFM_Encrypt::Bt_RefClick);
    handle(ui->Bt_Cancel, &QPushButton::clicked, &TFM_Encrypt::Bt_CancelClick);
    // Guarded, so a fault while building the page goes to its status bar instead of leaving the
    // constructor.
    guard([this] { FormCreate(); });
}

void TFM_Encrypt::FormCreate() {
    ui->PC_Encryption->setTabText(ui->PC_Encryption->indexOf(ui->TS_80211a),
                                  QString::fromLatin1(app::kBandName));
    security_ = addRequest(te::kSecurity,
                           {.kind = MVT_SV, .status = ui->StatusBar, .timeout = kSecurityTimeout});
    pages::bind(*security_, {{te::kAuthentication, ui->CB_SecAutha},
                             {te::kEncryption, ui->CB_SecEncypa},
                             {te::kValidKey, ui->CB_SecValKeya}});
    // Only the HEX fields are bound; the ASCII fields are never sent themselves.
    for (int k = 0; k < te::kKeys; ++k)
        security_->BindFormat(te::kFirstKey + k, QStringLiteral("%s"), hexKeys_[k]);
    apMode_ = addRequest(te::kApModeList, {.kind = MVT_SV});
    pages::bind(*apMode_, {{te::kApModeValue, ui->CB_11a_APM}});
    codeBase_ = addRequest(te::kCodeBase);
    pages::bind(*codeBase_, {{te::kCodeBaseValue, ui->Codebase}});
    // Read before the rules copy the RADIUS server into its visible field.
    server_ = addRequest(te::kSecurityServer, {.kind = MVT_SV});
    pages::bind(*server_, {{te::kDnsIp, ui->Ed_DNSIP},
                           {te::kDnsName, ui->Ed_DNS},
                           {te::kRadiusServer, ui->Ed_RadiusSrv},
                           {te::kRadiusPort, ui->Ed_RadiusPort, QStringLiteral("%u{n1x65535}")},
                           {te::kRadiusSecret, ui->Ed_RadiusSec}});

    security_->Refresh();
    server_->Refresh();
    apMode_->Refresh();
    // The DNS fields are hidden only when the codebase read succeeded and shows that value; edit()
    // then reports dnsShown as false.
    if (codeBase_->Refresh() && ui->Codebase->text() == re::kCodeBaseWithoutDns) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->Label22, ui->Label23, ui->Ed_DNSIP,
                                                          ui->Label24, ui->Ed_DNS})
            w->setVisible(false);
    }
    storedAuthentication_ = ui->CB_SecAutha->currentText();
    // Must run before keyMask, which replaces the masked key texts whose lengths give the size.
    keySizeFromValidKey();

    passPhrase_ = addRequest(te::kPassPhraseA, {.kind = MVT_SV, .timeout = kSecurityTimeout});
    pages::bind(*passPhrase_, {{te::kPassPhrase, ui->Ed_PassPha},
                               {te::kCipher, ui->CB_CipherTypea},
                               {te::kGroupKeyInterval, ui->Ed_GKUIa, QStringLiteral("%u")}});
    passPhrase_->Refresh();

    keyMask();
    // The item list depends on the AP mode read above, and securityRule depends on the
    // authentication chosen from that list.
    authenticationItems();
    securityRule();
}

int TFM_Encrypt::authenticationClass() const {
    return re::authenticationClass(ui->CB_SecAutha->currentText());
}

void TFM_Encrypt::authenticationItems() {
    // After the list is rebuilt the same text is selected again; if the new list lacks it,
    // findText gives -1 and no authentication is selected.
    const QString remembered = ui->CB_SecAutha->currentText();
    // AP mode index 0 is taken as access point.
    const bool accessPoint = ui->CB_11a_APM->currentIndex() == 0;
    // Keeps the index changes from clear() and addItems() away from the combo box's connections.
    const QSignalBlocker quiet(ui->CB_SecAutha);
    ui->CB_SecAutha->clear();
    // Same positions as the authentication values 1-5, so the binding writes the right one.
    ui->CB_SecAutha->addItems(re::authentications(accessPoint));
    ui->CB_SecAutha->setCurrentIndex(ui->CB_SecAutha->findText(remembered));
}

// The device reads its keys back masked, one "*" per digit: the valid key's length tells the
// key size.
void TFM_Encrypt::keySizeFromValidKey() {
    const int valid = ui->CB_SecValKeya->currentIndex();
    // No valid key selected (-1), or an index past the keys, leaves the key size as it is.
    if (valid < 0 || valid >= te::kKeys)
        return;
    const int hexType = 0;
    // The key size whose hex length equals the masked key's length is selected; if none matches,
    // the size is left unchanged.
    for (int size = 0; size < ui->CB_KeySizeA->count(); ++size)
        if (hexKeys_[valid]->text().size() == rules::wepKeyLength(hexType, size))
            ui->CB_KeySizeA->setCurrentIndex(size);
}

// Both forms of every key are masked, the hidden one too: after an ASCII key went out as its
// digits, the digits must not stay behind to be sent again by the next Apply.
void TFM_Encrypt::keyMask() {
    const bool hex = ui->CB_KeyTypeA->currentText() == kHex;
    const int size = ui->CB_KeySizeA->currentIndex();
    const int hexLength = rules::wepKeyLength(0, size);
    const int asciiLength = rules::wepKeyLength(1, size);
    for (int k = 0; k < te::kKeys; ++k) {
        hexKeys_[k]->setVisible(hex);
        asciiKeys_[k]->setVisible(!hex);
        QvEditHooks::of(*hexKeys_[k]).setMaxLength(hexLength);
        QvEditHooks::of(*asciiKeys_[k]).setMaxLength(asciiLength);
        // The asterisks match the current size, so edit() reads a masked key rather than digits
        // the operator typed.
        hexKeys_[k]->setText(QString(hexLength, QLatin1Char('*')));
        asciiKeys_[k]->setText(QString(asciiLength, QLatin1Char('*')));
    }
}

void TFM_Encrypt::securityRule() {
    QvEditHooks::of(*ui->Ed_RadiusSec).setMaxLength(re::kRadiusSecretLength);
    // Five digits allow ports up to 65535; 15 characters fit a dotted IPv4 address such as
    // 255.255.255.255.
    QvEditHooks::of(*ui->Ed_RadiusPort).setMaxLength(5);
    QvEditHooks::of(*ui->Ed_DNSIP).setMaxLength(15);
    QvEditHooks::of(*ui->Ed_DNS).setMaxLength(re::kRadiusSecretLength);
    QvEditHooks::of(*ui->Ed_RadiusSrv2).setMaxLength(15);
    QvEditHooks::of(*ui->Ed_GKUIa).setMaxLength(re::kGroupKeyIntervalLength);
    // An empty server read is shown as msg::kFreeAddress in the visible field.
    ui->Ed_RadiusSrv2->setText(ui->Ed_RadiusSrv->text().isEmpty() ? msg::kFreeAddress
                                                                  : ui->Ed_RadiusSrv->text());

    const int authClass = authenticationClass();
    // Classes below kWpaPersonal are the WEP ones, which use the key controls.
    const bool wep = authClass < re::kWpaPersonal;
    // Set before encrypting is read, so a forced class enables the key controls.
    if (re::encryptionForced(authClass))
        ui->CB_SecEncypa->setCurrentText(kEnable);
    const bool encrypting = ui->CB_SecEncypa->currentText() == kEnable;
    ui->CB_SecEncypa->setEnabled(re::encryptionChoosable(authClass));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->CB_KeyTypeA, ui->CB_KeySizeA, ui->CB_SecValKeya})
        w->setEnabled(wep && encrypting);
    for (int k = 0; k < te::kKeys; ++k) {
        pages::setWritable(hexKeys_[k], wep && encrypting);
        pages::setWritable(asciiKeys_[k], wep && encrypting);
    }
    // The passphrase is writable only for WPA Personal, and the RADIUS and DNS fields only for WPA
    // Enterprise.
    pages::setWritable(ui->Ed_PassPha, authClass == re::kWpaPersonal);
    ui->CB_CipherTypea->setEnabled(!wep);
    pages::setWritable(ui->Ed_GKUIa, !wep);
    for (QLineEdit* e :
         {ui->Ed_DNSIP, ui->Ed_DNS, ui->Ed_RadiusSrv2, ui->Ed_RadiusPort, ui->Ed_RadiusSec})
        pages::setWritable(e, authClass == re::kWpaEnterprise);
}

void TFM_Encrypt::CB_SecAuthaChange() {
    securityRule();
}

void TFM_Encrypt::CB_KeyTypeAChange() {
    keyMask();
}

rules::encrypt::Edit TFM_Encrypt::edit() const {
    re::Edit e;
    e.authentication = authenticationClass();
    e.encryption = ui->CB_SecEncypa->currentText() == kEnable;
    e.hex = ui->CB_KeyTypeA->currentText() == kHex;
    e.keyType = ui->CB_KeyTypeA->currentIndex();
    e.keySize = ui->CB_KeySizeA->currentIndex();
    for (int k = 0; k < te::kKeys; ++k) {
        e.hexKeys[size_t(k)] = hexKeys_[k]->text();
        e.asciiKeys[size_t(k)] = asciiKeys_[k]->text();
    }
    e.passPhrase = ui->Ed_PassPha->text();
    e.groupKeyInterval = ui->Ed_GKUIa->text();
    // isHidden reflects the codebase decision made in FormCreate, not whether the page is on
    // screen yet.
    e.dnsShown = !ui->Ed_DNSIP->isHidden();
    e.dnsAddress = ui->Ed_DNSIP->text();
    e.radiusServer = ui->Ed_RadiusSrv2->text();
    e.radiusPort = ui->Ed_RadiusPort->text();
    return e;
}

void TFM_Encrypt::Bt_ApplyClick() {
    const int authClass = authenticationClass();
    // The RADIUS server's visible field is the one written.
    if (authClass == re::kWpaEnterprise)
        ui->Ed_RadiusSrv->setText(ui->Ed_RadiusSrv2->text());
    // An authentication without a choice counts as Open System: none of its checks come first.
    if (!pages::selectionsMade({ui->CB_SecAutha}))
        return;
    // WEP classes also need an encryption choice and a valid key before the rules run.
    if (authClass < re::kWpaPersonal &&
        !pages::selectionsMade({ui->CB_SecEncypa, ui->CB_SecValKeya}))
        return;
    const re::Apply outcome = re::apply(edit());
    // ASCII keys go to the device as their digits, shown in the HEX fields.
    for (int k = 0; k < te::kKeys; ++k)
        if (hexKeys_[k]->text() != outcome.edit.hexKeys[size_t(k)])
            hexKeys_[k]->setText(outcome.edit.hexKeys[size_t(k)]);
    if (outcome.refusal)
        return void(pages::refuse(*outcome.refusal, this));
    // Checked only after the rules pass, so a rule refusal is shown first.
    if (authClass >= re::kWpaPersonal && !pages::selectionsMade({ui->CB_CipherTypea}))
        return;

    // The passphrase and server writes run only when the outcome says so, and each sends only its
    // named variables; a failed security write stops the rest.
    const bool ok = pages::writeInOrder(
        {{security_, true, {.sends = outcome.securitySends}},
         {passPhrase_, outcome.passPhraseWritten, {.sends = outcome.passPhraseSends}},
         {server_, outcome.serverWritten, {.sends = outcome.serverSends}}});
    if (ok) {
        // Updated only after a successful write, so Refresh later restores what the device was
        // last given.
        storedAuthentication_ = ui->CB_SecAutha->currentText();
        pages::waitForRestartUnlessSaved(this, [](TFM_Waiting& wait) {
            wait.ticksBeforeReboot = re::kTicksBeforeReboot;
            wait.secondsLeft = re::kRestartSeconds;
        });
    }
    // The status shows the result either way.
    pages::showStatus(ui->StatusBar, re::status(ok));
    // Runs whatever the outcome, so no key digits stay in the fields.
    keyMask();
}

void TFM_Encrypt::Bt_RefClick() {
    security_->Refresh();
    server_->Refresh();
    authenticationItems();
    // Selects the stored authentication, not the refreshed value. If the rebuilt list lacks it, no
    // item is selected.
    ui->CB_SecAutha->setCurrentIndex(ui->CB_SecAutha->findText(storedAuthentication_));
    keySizeFromValidKey();
    passPhrase_->Refresh();
    securityRule();
    keyMask();
}

void TFM_Encrypt::Bt_CancelClick() {
    // close() goes through closeEvent, so a page with outstanding exchanges stays open and the
    // close may be remembered.
    close();
}
