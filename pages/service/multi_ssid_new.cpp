/*
 * Edits the primary SSID and seven multi-SSIDs, kept as rows of one device table, along with the
 * switches for multi-SSID, VLAN, SSID priority and the management VLAN. FormCreate reads the
 * device's capability flags, which choose the table variant, the columns bound and the controls
 * shown, and then reads every request. CB_IdxChange loads the row chosen in CB_Idx or the list
 * into the bound widgets. It then derives the visible selectors and runs the enabling chain of
 * CB_VLanStateClick, IfEnabMuSSIDClick and applyEnablingRules. SaveButtonClick writes the
 * switches, then the optional group key and RADIUS settings, then the row; ApplyBtnClick writes
 * only the switches.
 */
#include "pages/service/multi_ssid_new.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "binding/list_view_rows.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "rules/multi_ssid_new.h"
#include "rules/wep_keys.h"
#include "tables/multi_ssid_new.h"

#include <algorithm>
#include <array>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace tables::multi_ssid_new;
namespace msg = rules::msg;
namespace flags = pages::flags;
namespace rm = rules::multi_ssid_new;
using rm::kDisable;
using rm::kEnable;
using rm::kPrimary;

namespace {

const QString kNone = QStringLiteral("None");
const QString kBoth = QStringLiteral("Both");
const QString kAscii = QStringLiteral("ASCII");
// Status text for any failed write on this page.
const QString kSetError = QStringLiteral("Set error!");

// The primary SSID's "Both": open system and shared key with encryption on.
const QString kOpenOrShared = QStringLiteral("Open System / Shared Key");

// The table walk's timeout.
constexpr int kSsidTableTimeout = 2000;

// A missing text selects index 0, so an unknown device value shows as the first item, and that
// first item is what a later write sends.
void selectText(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

void setAllVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

} // namespace

TFM_MultiSSIDNewForm::TFM_MultiSSIDNewForm(QWidget* owner) : FormPage(owner) {
    setStatusOutput(ui->StatusBar1);
    // CB_Idx's index is the table row, as selectRow and rowOf assume: 0 is the primary SSID and 1
    // to 7 are the multi-SSIDs.
    ui->CB_Idx->addItem(QStringLiteral("Primary SSID"));
    for (int i = 1; i <= 7; ++i)
        ui->CB_Idx->addItem(QStringLiteral("Multi-SSID %1").arg(i));
    ui->CB_Sec->addItems(rm::securityItems());
    ui->CB_SecShow->addItems(rm::securityShowItems());
    ui->CB_KeySize->addItems(
        {QStringLiteral("64 Bits"), QStringLiteral("128 Bits"), QStringLiteral("152 Bits")});
    // Item p shows p, so the index and the priority agree.
    for (int p = 0; p <= 7; ++p)
        ui->Cb_Priority->addItem(QString::number(p));
    ui->BandComboBox->addItems({QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")});
    ui->LV_MultiSSID_User->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("SSID"),
                                            QStringLiteral("Encryption"),
                                            QStringLiteral("VLAN ID "), QStringLiteral("Band")});
    qv::PrepareListView(*ui->LV_MultiSSID_User);

    // activated fires only on the operator's picks. From code, CB_IdxChange runs through
    // OnGetComplete and the list handler instead.
    handle(ui->CB_Idx, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_IdxChange);
    handle(ui->CB_Sec, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_SecChange);
    handle(ui->CB_SecShow, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_SecShowChange);
    handle(ui->CB_KeyType, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_KeySizeChange);
    handle(ui->CB_KeySize, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_KeySizeChange);
    handle(ui->CB_IdxTmp, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_IdxTmpChange);
    handle(ui->CB_DyVlan, &QComboBox::activated, &TFM_MultiSSIDNewForm::CB_DyVlanChange);
    // Check boxes run their handler on every change, a value read from the device included.
    handle(ui->CB_VLanState, &QCheckBox::toggled, &TFM_MultiSSIDNewForm::CB_VLanStateClick);
    handle(ui->IfEnabMuSSID, &QCheckBox::toggled, &TFM_MultiSSIDNewForm::IfEnabMuSSIDClick);
    handle(ui->CheckBox_Priority, &QCheckBox::toggled,
           &TFM_MultiSSIDNewForm::CheckBox_PriorityClick);
    // Also fired when the list is cleared or rebuilt, which is why those steps run with the list's
    // signals blocked.
    handle(ui->LV_MultiSSID_User, &QTreeWidget::itemSelectionChanged,
           &TFM_MultiSSIDNewForm::LV_MultiSSID_UserClick);
    handle(ui->SaveButton, &QPushButton::clicked, &TFM_MultiSSIDNewForm::SaveButtonClick);
    handle(ui->DelButton, &QPushButton::clicked, &TFM_MultiSSIDNewForm::DelButtonClick);
    handle(ui->ApplyBtn, &QPushButton::clicked, &TFM_MultiSSIDNewForm::ApplyBtnClick);
    handle(ui->CancelBtn, &QPushButton::clicked, &TFM_MultiSSIDNewForm::CancelBtnClick);

    FormCreate();
}

TFM_MultiSSIDNewForm::~TFM_MultiSSIDNewForm() = default;

// Zero until the table request exists.
int TFM_MultiSSIDNewForm::ssidColumns() const {
    return table_ ? table_->vars.count() : 0;
}

bool TFM_MultiSSIDNewForm::tableBusy() const {
    return table_ && table_->busy;
}

void TFM_MultiSSIDNewForm::FormCreate() {
    // CB_SecChange shows the group again once a security mode needs it.
    ui->GP_PSK->hide();
    ui->DelButton->setEnabled(false);
    // The device-wide RADIUS settings are shown, not edited, here.
    setAllEnabled({ui->Ed_RiduisServ, ui->Ed_RadiusPort, ui->Ed_RadiusSec}, false);
    // A flag counts only when it equals 1.
    const auto on = [this](pages::Flag f) { return flag(f) == 1; };
    dyVlan_ = on(flags::Ed_DyvlanSupport);
    priority_ = on(flags::Ed_prioritybySSIDSupported);
    accounting_ = on(flags::Ed_spAccounting);
    suppress_ = on(flags::Ed_Suppress);
    wmm_ = on(flags::Ed_WMM);
    mssidAndWds_ = on(flags::Ed_MssidAndWdssupport);

    guard([this] {
        // Devices without a management VLAN or SSID priority do not answer them: that is no
        // failure to show, only a switch the page leaves alone.
        managerVlan_ = addRequest(kManagerVlan, {.silent = true});
        pages::bind(*managerVlan_, {{kManagerVlanStatus, ui->CB_VID}});
        // Records whether the read succeeded; managerVlanOff uses it to leave the management VLAN
        // alone on devices that did not answer.
        managerVlanRead_ = managerVlan_->Refresh();

        priorityState_ = addRequest(kPriorityState, {.kind = MVT_SV, .silent = true});
        pages::bind(*priorityState_, {{kPriorityStateValue, ui->CheckBox_Priority}});
        priorityRead_ = priorityState_->Refresh();
        // The box appears only when the read succeeded, and writeStates and ApplyBtnClick write it
        // only then.
        ui->CheckBox_Priority->setVisible(priorityRead_);

        radioMode_ = addRequest(kRadioMode, {.kind = MVT_SV, .status = ui->StatusBar1});
        pages::bind(*radioMode_,
                    {{kApModeValue, ui->CB_ApMode}, {kSuperModeValue, ui->CB_SuperMode}});
        radioMode_->Refresh();

        multiState_ = addRequest(kMultiSsidState, {.status = ui->StatusBar1});
        pages::bind(*multiState_, {{kStateValue, ui->IfEnabMuSSID}});
        // The enabling warning is armed only after a successful read, for the first time
        // multi-SSID is switched on.
        if (multiState_->Refresh())
            firstEnableWarning_ = true;

        vlanState_ = addRequest(kVlanState, {.status = ui->StatusBar1});
        pages::bind(*vlanState_, {{kStateValue, ui->CB_VLanState}});
        vlanState_->Refresh();
        // The device's VLAN state, not the box's. The list is built from it until a VLAN write
        // succeeds.
        vlanOn_ = ui->CB_VLanState->isChecked();

        groupKey_ = addRequest(kGroupKey, {.kind = MVT_SV, .status = ui->StatusBar1});
        pages::bind(*groupKey_,
                    {{kGroupKeyValue, ui->Ed_GrpKey, QStringLiteral("%u{n300x9999999}")}});
        groupKey_->Refresh();
        // The group key as last known on the device; groupKeyWarning compares the edited key with
        // it.
        storedGroupKey_ = ui->Ed_GrpKey->text();

        radius_ = addRequest(kRadius, {.status = ui->StatusBar1});
        pages::bind(*radius_, {{kRadiusServer, ui->Ed_RiduisServ},
                               {kRadiusPort, ui->Ed_RadiusPort, QStringLiteral("%u{n1x65535}")},
                               {kRadiusSecret, ui->Ed_RadiusSec}});
        radius_->Refresh();

        // Either capability needs the longer table; a column the device lacks is neither read
        // nor written.
        const bool longTable = dyVlan_ || priority_;
        table_ =
            addRequest(longTable ? kSsidTable18 : kSsidTable15, {.kind = MVT_UMV,
                                                                 .keyCount = kSsidKeys,
                                                                 .status = ui->StatusBar1,
                                                                 .asynchronous = true,
                                                                 .timeout = kSsidTableTimeout});
        if (longTable && !dyVlan_)
            table_->vars.item(kDyVlanState).access = QvAccess::invalid;
        // Without priority support, both the untagged-Ethernet and the priority columns are
        // dropped; dynamic VLAN keeps its column.
        if (longTable && !priority_) {
            table_->vars.item(kEthernetWithoutTag).access = QvAccess::invalid;
            table_->vars.item(kPriority).access = QvAccess::invalid;
        }

        pages::bind(*table_, {{kIfIndex, ui->Lab_IfIdx},
                              {kSsidIndex, ui->Lab_Idx},
                              {kSsid, ui->Ed_SSID},
                              {kIdvState, ui->CB_IdvState},
                              {kAuth, ui->CB_Security},
                              {kEncryption, ui->CB_Encry},
                              {kKeyIndex, ui->CB_KeyIndex},
                              {kKey, ui->Ed_KeyValue},
                              {kVlanTag, ui->Ed_WLANID, QStringLiteral("%u{n1x4094}")},
                              {kCipherType, ui->CB_CipherType},
                              {kPassPhrase, ui->Ed_PassPhrase},
                              {kKeyType, ui->CB_KeyType}});
        // Optional columns are bound only when the device supports them, so their controls stay
        // unbound otherwise.
        if (accounting_)
            pages::bind(*table_, {{kAccountMode, ui->CB_AcnttingMode}});
        if (suppress_)
            pages::bind(*table_, {{kSuppress, ui->CB_Broadcast}});
        if (wmm_)
            pages::bind(*table_, {{kWmm, ui->CB_WMM}});
        if (dyVlan_)
            pages::bind(*table_, {{kDyVlanState, ui->CB_DyVlan}});
        else
            ui->CB_DyVlan->addItems({QStringLiteral("Manual"), QStringLiteral("Dynamic")});
        if (priority_)
            pages::bind(*table_, {{kEthernetWithoutTag, ui->CheckBox_EthernetTag},
                                  {kPriority, ui->Ed_Priority}});
        // Controls of columns the device lacks go, with their captions; the form closes up.
        setAllVisible({ui->CB_Broadcast, ui->La_Broadcast}, suppress_);
        setAllVisible({ui->CB_WMM, ui->La_WMM}, wmm_);
        setAllVisible({ui->CB_DyVlan, ui->Label_VlanTag}, dyVlan_);
        setAllVisible({ui->CheckBox_EthernetTag, ui->Cb_Priority, ui->Label_Priority}, priority_);

        // The editor shows the row chosen, not each row as it is read.
        table_->showEachRow = false;
        // Runs when the walk ends. A successful walk reloads the editor for the CB_Idx row; a
        // failed one leaves the editor as it was.
        table_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            if (e.code != 0)
                return; // the status bar has the failure
            pages::showStatus(ui->StatusBar1, QStringLiteral("Get OK!"));
            guard([this] { CB_IdxChange(); });
        };
        // A written row is read again (the walk follows a successful SET by itself).
        table_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            if (e.code == 0)
                pages::showStatus(ui->StatusBar1, QStringLiteral("Save Multi-SSID complete!"));
        };
        // The walk is asynchronous, so the editor is filled from OnGetComplete and not when this
        // call returns.
        table_->Refresh();

        account_ = addRequest(kAccountServer, {.kind = MVT_SV, .status = ui->StatusBar1});
        pages::bind(*account_,
                    {{kAccountServerValue, ui->Ed_AcntServ},
                     {kAccountPortValue, ui->Ed_AcntPort, QStringLiteral("%u{n1x65535}")}});
        account_->Refresh();
        // Accounting fields are only shown, and applyEnablingRules keeps them disabled.
        setAllEnabled({ui->Ed_AcntServ, ui->Ed_AcntPort}, false);
    });
    // Set outside guard, so the primary SSID is chosen even if a read failed; setting it from code
    // does not fire activated.
    ui->CB_Idx->setCurrentIndex(0);
    ui->BandComboBox->setCurrentIndex(ui->BandComboBox->findText(QStringLiteral("IEEE 802.11g")));
    ui->BandComboBox->setEnabled(false);
    // Applied here and again each time CB_IdxChange reloads the editor.
    setEditLimits();
}

// Each pair is a line edit and its maximum length, applied through QvEditHooks.
void TFM_MultiSSIDNewForm::setEditLimits() {
    const std::pair<QLineEdit*, int> limits[] = {
        {ui->Ed_WLANID, 4},      {ui->Ed_SSID, 32},      {ui->Ed_GrpKey, 7},
        {ui->Ed_PassPhrase, 63}, {ui->Ed_RadiusSec, 32}, {ui->Ed_RadiusPort, 5},
        {ui->Ed_RiduisServ, 15}, {ui->Ed_AcntPort, 5},   {ui->Ed_AcntServ, 15},
    };
    for (const auto& [edit, length] : limits)
        QvEditHooks::of(*edit).setMaxLength(length);
}

// An empty string before the table request exists.
QString TFM_MultiSSIDNewForm::cell(int row, int var) const {
    return table_ ? table_->rows.cell(row, var) : QString();
}

int TFM_MultiSSIDNewForm::rowCount() const {
    return table_ ? table_->rows.count() : 0;
}

// An index outside the rows read is ignored: with three rows read, choosing Multi-SSID 5 leaves
// the editor as it was.
void TFM_MultiSSIDNewForm::selectRow(int row) {
    if (!table_ || row < 0 || row >= rowCount())
        return;
    // Also when the row was chosen already: the editor shows the row as listed.
    table_->ChooseRow(row);
}

// indexOfTopLevelItem gives -1 for an item not in the list. Cast to size_t, that value fails the
// bound check, so such an item, like any position past listed_, maps to row 0.
int TFM_MultiSSIDNewForm::rowOf(QTreeWidgetItem* item) const {
    // The list shows listed_ in its order.
    const auto i = static_cast<size_t>(ui->LV_MultiSSID_User->indexOfTopLevelItem(item));
    return i < listed_.size() ? listed_[i].row : 0;
}

void TFM_MultiSSIDNewForm::CB_IdxChange() {
    // Cleared while the row loads and recomputed below once the row is shown.
    wpaElsewhere_ = false;
    const int row = ui->CB_Idx->currentIndex();
    selectRow(row);
    selectText(ui->Cb_Priority, ui->Ed_Priority->text());
    // Runs the enabling chain: the multi-SSID box, the list rebuild unless the list started this,
    // and applyEnablingRules.
    CB_VLanStateClick();
    showSecuritySelector();
    // The selector is set from the row first; CB_SecChange then writes it back and sets the group
    // visibility.
    CB_SecChange();

    // The key size follows the stored key's length (hexadecimal digits).
    ui->CB_KeySize->setCurrentIndex(rm::keySizeOfStoredKey(ui->Ed_KeyValue->text().size()));
    // setKeyLimit reads the size just set together with the row's key type, so it must come after.
    setKeyLimit();
    setEditLimits();

    // Whether another row uses WPA changes which key indexes are offered. CB_IdxTmp then shows the
    // row's key index, or its first item when that index is not offered.
    wpaElsewhere_ = table_ && rm::wpaInUseElsewhere(table_->rows, row);
    ui->CB_IdxTmp->clear();
    ui->CB_IdxTmp->addItems(rm::keyIndexItems(wpaElsewhere_));
    selectText(ui->CB_IdxTmp, ui->CB_KeyIndex->currentText());

    // The device keeps every key as hexadecimal digits; an ASCII key is shown as characters.
    // A masked key stays masked, as many "*" as the key has characters.
    if (ui->CB_KeyType->currentText() == kAscii) {
        const QString key = ui->Ed_KeyValue->text();
        // Example: a masked value of 10 hexadecimal digits shows as 5 "*".
        ui->Ed_KeyValue->setText(rules::isMaskedKey(key) ? QString(key.size() / 2, QLatin1Char('*'))
                                                         : rules::hexToAscii(key));
    }
    // Runs only with priority support, since the priority controls are hidden otherwise.
    if (priority_)
        CheckBox_PriorityClick();
}

void TFM_MultiSSIDNewForm::showSecuritySelector() {
    const bool encrypted = ui->CB_Encry->currentText() == kEnable;
    const QString security = ui->CB_Security->currentText();
    // When additional() is true, the selector holds only listed items. Otherwise it is editable,
    // so it can show text that no item has.
    if (additional()) {
        ui->CB_Sec->setEditable(false);
        selectText(ui->CB_Sec, encrypted ? security : kNone);
    } else {
        ui->CB_Sec->setEditable(true);
        // The primary's open-or-shared mode has no item of its own: no item is selected and "Both"
        // is shown as edit text.
        if (encrypted && security == kOpenOrShared) {
            ui->CB_Sec->setCurrentIndex(-1);
            ui->CB_Sec->setEditText(kBoth);
        } else {
            selectText(ui->CB_Sec, encrypted ? security : kNone);
        }
    }
    // Additional SSIDs may use Enterprise (RADIUS) modes only while the primary SSID does.
    const bool enterprise = rm::securityOffered(rm::kWpaEnterprise, cell(0, kAuth));
    // The choice follows row 0's authentication cell, so every row shows the same selector.
    ui->CB_Sec->setVisible(enterprise);
    ui->CB_SecShow->setVisible(!enterprise);
    // While CB_Sec is in view, CB_SecShow is left as it was.
    if (enterprise)
        return;
    // An editable CB_Sec returns "Both" as its current text, and the same text is carried into
    // CB_SecShow.
    if (ui->CB_Sec->currentText() == kBoth) {
        ui->CB_SecShow->setEditable(true);
        ui->CB_SecShow->setCurrentIndex(-1);
        ui->CB_SecShow->setEditText(kBoth);
    } else {
        // Any other choice makes both selectors plain lists again. CB_Sec's item is mirrored into
        // CB_SecShow, or CB_SecShow's first item when the text is missing.
        ui->CB_Sec->setEditable(false);
        ui->CB_SecShow->setEditable(false);
        selectText(ui->CB_SecShow, ui->CB_Sec->currentText());
    }
}

void TFM_MultiSSIDNewForm::CB_SecShowChange() {
    // Copied by text, so the two lists' items must share their texts; after that the path is the
    // same as for a CB_Sec pick.
    selectText(ui->CB_Sec, ui->CB_SecShow->currentText());
    CB_SecChange();
}

void TFM_MultiSSIDNewForm::CB_SecChange() {
    const int s = secItem();
    // Items 0 to 2 show the key settings; groupVisibility below sets both groups again from the
    // same item.
    if (s == 0 || s == 1 || s == 2) {
        ui->GP_PSK->hide();
        ui->GP_KeySetting->show();
    }
    // For item 0 the dynamic VLAN selector keeps its state; for any other item it is usable only
    // in enterprise modes.
    if (s != 0)
        ui->CB_DyVlan->setEnabled(rm::isEnterprise(s));
    // The chosen text goes to the bound CB_Security, the value Save writes. A text CB_Security
    // lacks, such as "Both", selects its first item.
    selectText(ui->CB_Security, ui->CB_Sec->currentText());
    groupVisibility();
    applyEnablingRules();
}

void TFM_MultiSSIDNewForm::groupVisibility() {
    const int s = secItem();
    // Personal modes show the passphrase and enterprise modes the RADIUS fields, both inside
    // GP_PSK under a matching title. Every other mode shows the WEP key group instead.
    const bool personal = rm::isPersonal(s);
    const bool enterprise = rm::isEnterprise(s);
    ui->GP_PSK->setVisible(personal || enterprise);
    ui->GP_KeySetting->setVisible(!personal && !enterprise);
    if (personal)
        ui->GP_PSK->setTitle(QStringLiteral("PassPhrase Settings"));
    else if (enterprise)
        ui->GP_PSK->setTitle(QStringLiteral("Radius Server Settings"));
    setAllVisible({ui->La_PassPhrase, ui->Ed_PassPhrase}, personal);
    setAllVisible({ui->La_RadiusServ, ui->Ed_RiduisServ, ui->La_RadiusPort, ui->Ed_RadiusPort,
                   ui->La_RadiusSec, ui->Ed_RadiusSec, ui->La_AcntServ, ui->Ed_AcntServ,
                   ui->La_AcntPort, ui->Ed_AcntPort},
                  enterprise);
    // Accounting mode needs both an enterprise mode and the accounting capability.
    setAllVisible({ui->La_AcntMode, ui->CB_AcnttingMode}, enterprise && accounting_);
}

void TFM_MultiSSIDNewForm::applyEnablingRules() {
    // Security detail fields, which are switched together below.
    const std::initializer_list<QWidget*> details = {
        ui->CB_CipherType, ui->Ed_GrpKey, ui->Ed_PassPhrase, ui->CB_KeyType,     ui->CB_KeySize,
        ui->CB_KeyIndex,   ui->CB_IdxTmp, ui->Ed_KeyValue,   ui->CB_AcnttingMode};
    const int s = secItem();
    // With multi-SSID off, nothing in the editor can be changed. When extended() is true, the
    // priority and VLAN extras are locked as well.
    if (!ui->IfEnabMuSSID->isChecked()) {
        setAllEnabled({ui->GroupBox2, ui->MultiGroupBox, ui->CB_Idx, ui->SaveButton, ui->Ed_SSID,
                       ui->CB_Broadcast, ui->CB_WMM, ui->CB_Sec, ui->CB_SecShow, ui->Ed_WLANID},
                      false);
        setAllEnabled(details, false);
        if (extended())
            setAllEnabled({ui->CheckBox_Priority, ui->CB_DyVlan, ui->CheckBox_EthernetTag}, false);
    } else {
        setAllEnabled({ui->GroupBox2, ui->MultiGroupBox, ui->CB_Idx, ui->SaveButton}, true);
        if (extended())
            ui->CheckBox_Priority->setEnabled(true);
        const bool vlan = ui->CB_VLanState->isChecked();
        // Without extended(), the VLAN ID follows the VLAN switch alone. With it, CB_DyVlanChange
        // decides from the Manual or Dynamic choice.
        if (!extended()) {
            ui->Ed_WLANID->setEnabled(vlan);
        } else if (vlan) {
            ui->CB_DyVlan->setEnabled(rm::isEnterprise(s));
            CB_DyVlanChange();
            ui->CheckBox_EthernetTag->setEnabled(true);
        } else {
            ui->Ed_WLANID->setEnabled(false);
            // When VLAN is switched on again, index 0 makes CB_DyVlanChange enable the VLAN ID.
            ui->CB_DyVlan->setCurrentIndex(0); // "Manual"
            setAllEnabled({ui->CB_DyVlan, ui->CheckBox_EthernetTag}, false);
        }
        // When additional() is false, the SSID, the security selectors and their details stay
        // disabled; only the switches and VLAN fields remain.
        if (!additional()) {
            setAllEnabled({ui->Ed_SSID, ui->CB_Sec, ui->CB_SecShow, ui->CB_WMM, ui->CB_Broadcast},
                          false);
            setAllEnabled(details, false);
        } else {
            // The visible selector stays usable on every device, so an additional SSID's
            // security can always be changed.
            setAllEnabled({ui->CB_Sec, ui->CB_SecShow, ui->Ed_SSID, ui->CB_Broadcast}, true);
            // When extended() is true, WMM's enabling is left to the priority rule, which locks
            // WMM while priority is on.
            if (extended())
                CheckBox_PriorityClick();
            else
                ui->CB_WMM->setEnabled(true);
            // Any security other than None opens the details, and the group key stays disabled in
            // enterprise modes.
            const bool secured = ui->CB_Sec->currentText() != kNone;
            setAllEnabled(details, secured);
            if (secured)
                ui->Ed_GrpKey->setEnabled(!rm::isEnterprise(s));
        }
    }
    // Accounting fields end up disabled on every path.
    setAllEnabled({ui->Ed_AcntPort, ui->Ed_AcntServ}, false);
}

void TFM_MultiSSIDNewForm::CB_DyVlanChange() {
    // Index 0 is Manual, and only then can the VLAN ID be typed.
    ui->Ed_WLANID->setEnabled(ui->CB_DyVlan->currentIndex() == 0);
}

// For additional rows, priority forces WMM to Enable and locks it. For the primary row, priority
// only gates the priority value.
void TFM_MultiSSIDNewForm::CheckBox_PriorityClick() {
    const bool checked = ui->CheckBox_Priority->isChecked();
    if (!additional()) {
        ui->Cb_Priority->setEnabled(checked);
        return;
    }
    if (checked) {
        selectText(ui->CB_WMM, kEnable);
        ui->CB_WMM->setEnabled(false);
    } else {
        ui->CB_WMM->setEnabled(true);
    }
    ui->Cb_Priority->setEnabled(checked);
}

void TFM_MultiSSIDNewForm::CB_VLanStateClick() {
    {
        // VLAN tagging needs multiple SSIDs: the rule below runs once, here.
        const QSignalBlocker quiet(ui->IfEnabMuSSID);
        if (ui->CB_VLanState->isChecked())
            ui->IfEnabMuSSID->setChecked(true);
        // Unchecking VLAN makes the box usable again but leaves it checked.
        ui->IfEnabMuSSID->setEnabled(!ui->CB_VLanState->isChecked());
    }
    IfEnabMuSSIDClick();
}

void TFM_MultiSSIDNewForm::IfEnabMuSSIDClick() {
    if (ui->IfEnabMuSSID->isChecked()) {
        // A rebuild clears the list, so during a list click it would discard the selection being
        // handled.
        if (!listClick_)
            rebuildUserList();
        // The warning is given once per switch-on; switching off re-arms it below.
        if (firstEnableWarning_) {
            firstEnableWarning_ = false;
            if (const auto text =
                    rm::enablingWarning(ui->CB_ApMode->currentIndex(),
                                        ui->CB_SuperMode->currentText() != kDisable, mssidAndWds_))
                platform::message(msg::kWarning, *text);
        }
    } else {
        // Blocked so that clearing the list does not run LV_MultiSSID_UserClick.
        const QSignalBlocker quiet(ui->LV_MultiSSID_User);
        ui->LV_MultiSSID_User->clear();
        listed_.clear();
        firstEnableWarning_ = true;
        ui->DelButton->setEnabled(false);
    }
    applyEnablingRules();
}

void TFM_MultiSSIDNewForm::rebuildUserList() {
    {
        const QSignalBlocker quiet(ui->LV_MultiSSID_User);
        ui->LV_MultiSSID_User->clear();
        // Built from the rows read and from vlanOn_, so a VLAN switch not yet written does not
        // change the listing.
        listed_ = table_ ? rm::listed(table_->rows, vlanOn_, dyVlan_) : std::vector<rm::Listed>{};
        for (const rm::Listed& l : listed_) {
            new QTreeWidgetItem(ui->LV_MultiSSID_User, // owned by the list
                                {l.index, l.ssid, l.encryption, l.vlan, l.band});
        }
        for (int c = 0; c < ui->LV_MultiSSID_User->columnCount(); ++c)
            ui->LV_MultiSSID_User->resizeColumnToContents(c);
    }
    // The rebuilt list has no selection, so there is nothing to delete.
    ui->DelButton->setEnabled(false);
}

void TFM_MultiSSIDNewForm::LV_MultiSSID_UserClick() {
    listClick_ = true;
    // Resets the flag on every return, the early one included.
    const auto cleared = qScopeGuard([this] { listClick_ = false; });
    const QList<QTreeWidgetItem*> selected = ui->LV_MultiSSID_User->selectedItems();
    if (selected.isEmpty()) {
        ui->DelButton->setEnabled(false);
        return;
    }
    selectText(ui->Cb_Priority, ui->Ed_Priority->text());
    const int ssid = rowOf(selected.first());
    ui->CB_Idx->setCurrentIndex(ssid);
    // The primary SSID, row 0, cannot be deleted.
    ui->DelButton->setEnabled(ssid != 0);
    CB_IdxChange();
}

void TFM_MultiSSIDNewForm::CB_IdxTmpChange() {
    // Copied by text into the bound key index, the value Save writes.
    selectText(ui->CB_KeyIndex, ui->CB_IdxTmp->currentText());
}

void TFM_MultiSSIDNewForm::setKeyLimit() {
    const rm::KeyLimit limit =
        rm::keyLimit(ui->CB_KeyType->currentText(), ui->CB_KeySize->currentIndex());
    // A message means the type and size cannot go together. The message is shown and the previous
    // limit stays.
    if (!limit.message.isEmpty())
        return platform::message(QString(), limit.message);
    QvEditHooks::of(*ui->Ed_KeyValue).setMaxLength(limit.length);
}

void TFM_MultiSSIDNewForm::CB_KeySizeChange() {
    // A key typed for the old type or size no longer fits, so it is cleared before the new limit
    // applies.
    ui->Ed_KeyValue->clear();
    setKeyLimit();
}

rm::Features TFM_MultiSSIDNewForm::features() const {
    // Order must match rules::multi_ssid_new::Features.
    return {dyVlan_, priority_, accounting_, suppress_, wmm_};
}

rm::Edit TFM_MultiSSIDNewForm::edit() const {
    // Field order must match rules::multi_ssid_new::Edit. isHidden reports a group's own hide
    // state, so the group flags hold even while a parent is hidden. The key size is clamped to
    // 0..2, so an empty combo's -1 becomes 0.
    return {ui->CB_Idx->currentIndex(),
            ui->IfEnabMuSSID->isChecked(),
            ui->CB_VLanState->isChecked(),
            ui->CB_DyVlan->currentText() == QLatin1String("Manual"),
            ui->Ed_WLANID->text(),
            ui->Ed_SSID->text(),
            secItem(),
            !ui->GP_KeySetting->isHidden(),
            !ui->GP_PSK->isHidden(),
            ui->Ed_GrpKey->text(),
            ui->Ed_PassPhrase->text(),
            ui->Ed_RiduisServ->text(),
            ui->Ed_RadiusPort->text(),
            ui->CB_KeyType->currentText() == kAscii,
            std::clamp(ui->CB_KeySize->currentIndex(), 0, 2),
            ui->Ed_KeyValue->text()};
}

bool TFM_MultiSSIDNewForm::writeStates() {
    // Order: the priority state only when it was read, then multi-SSID, then VLAN. vlanOn_ changes
    // only after the VLAN write succeeds.
    const bool ok = pages::writeInOrder({{priorityState_, priorityRead_}, {multiState_}, {[this] {
                                             if (!pages::apply(*vlanState_))
                                                 return false;
                                             vlanOn_ = ui->CB_VLanState->isChecked();
                                             return true;
                                         }}});
    if (!ok)
        pages::showStatus(ui->StatusBar1, kSetError);
    return ok;
}

void TFM_MultiSSIDNewForm::SaveButtonClick() {
    // A walk or a write under way ends by reloading the editor: nothing to save meanwhile.
    if (!table_ || tableBusy())
        return;
    const bool primary = !additional();
    if (!primary) {
        // For an additional row, the stored fields follow the editor. Encryption comes from the
        // security item, the row is enabled, and the key index comes from CB_IdxTmp while key
        // settings show.
        selectText(ui->CB_Encry, rm::encryptionOf(secItem()));
        selectText(ui->CB_IdvState, kEnable);
        if (!ui->GP_KeySetting->isHidden())
            selectText(ui->CB_KeyIndex, ui->CB_IdxTmp->currentText());
    }
    // The priority choice reaches the bound field before edit() reads it.
    ui->Ed_Priority->setText(ui->Cb_Priority->currentText());
    const rm::Edit e = edit();
    // rm::save checks the edit against all rows. It decides the group key and RADIUS writes, the
    // hexadecimal key and which of the row's variables are sent.
    const rm::Save save = rm::save(e, features(), table_->rows);
    if (save.refusal)
        return void(pages::refuse(*save.refusal, this));

    // The switches go before the row; a failure stops the save, with the error already shown.
    if (!writeStates())
        return;
    if (!primary) {
        const auto warn = [](const std::optional<QString>& text) {
            if (text)
                platform::message(msg::kWarning, *text);
        };
        warn(rm::sharedWepKeyWarning(e, ui->CB_KeyIndex->currentText(), listed_, table_->rows));
        // The group key is written before its warning is checked, and storedGroupKey_ moves only
        // when the warning reports a change.
        if (save.groupKey) {
            if (!pages::apply(*groupKey_))
                return pages::showStatus(ui->StatusBar1, kSetError);
            const auto changed = rm::groupKeyWarning(e, storedGroupKey_, listed_, table_->rows);
            warn(changed);
            if (changed)
                storedGroupKey_ = e.groupKey;
        }
        // RADIUS settings are written only when save asks for them.
        if (save.radius && !pages::apply(*radius_))
            return pages::showStatus(ui->StatusBar1, kSetError);
        if (save.groupKey)
            warn(rm::keySlotWarning(e, listed_, table_->rows));
    }
    // The selected row with the editor's values; an ASCII key goes as its hexadecimal digits,
    // the field keeps what the operator typed.
    table_->CollectControls();
    if (save.hexKey)
        table_->vars.item(kKey).value = *save.hexKey;
    // Only the variables save chose are sent. OnSetComplete reports success, so only the pending
    // message follows here.
    if (!table_->Apply(true, false, save.rowSends))
        return;
    // The groups are set again from the current security item.
    groupVisibility();
    pages::showStatus(ui->StatusBar1, QStringLiteral("Save Multi-SSID...!"));
}

void TFM_MultiSSIDNewForm::DelButtonClick() {
    // Ignored while a walk or write runs, as with saving.
    if (tableBusy())
        return;
    const QList<QTreeWidgetItem*> selected = ui->LV_MultiSSID_User->selectedItems();
    // rm::deletable decides which rows can go; DelButton is already disabled for row 0.
    if (selected.isEmpty() || !rm::deletable(rowOf(selected.first())))
        return;
    // The row the operator chose, whatever the editor shows now.
    const int row = rowOf(selected.first());
    ui->CB_Idx->setCurrentIndex(row);
    selectRow(row);
    // Deleting writes the row with its state set to Disable, sending only the variables from
    // rm::deleteSends.
    selectText(ui->CB_IdvState, kDisable);
    pages::showStatus(ui->StatusBar1, QStringLiteral("Deleting..."));
    table_->CollectControls();
    table_->Apply(true, false, rm::deleteSends());
}

void TFM_MultiSSIDNewForm::ApplyBtnClick() {
    pages::showStatus(ui->StatusBar1, QStringLiteral("Apply the settings..."));
    // The management VLAN needs both switches: it goes first, before either is switched off.
    if (rm::managerVlanOff(managerVlanRead_, ui->CB_VID->currentText() == kEnable,
                           ui->IfEnabMuSSID->isChecked(), ui->CB_VLanState->isChecked())) {
        // When managerVlanOff holds, the operator is warned and the management VLAN is written off
        // before the switches it depends on.
        platform::message(msg::kWaring, rm::managerVlanWarning());
        selectText(ui->CB_VID, kDisable);
        if (!pages::apply(*managerVlan_))
            return pages::showStatus(ui->StatusBar1, kSetError);
    }
    // Order: multi-SSID, VLAN, then priority only when it was read. Any failure stops before
    // vlanOn_ changes.
    if (!pages::writeInOrder({{multiState_}, {vlanState_}, {priorityState_, priorityRead_}}))
        return pages::showStatus(ui->StatusBar1, kSetError);
    vlanOn_ = ui->CB_VLanState->isChecked();
    pages::showStatus(ui->StatusBar1, QStringLiteral("Setting success!"));
    pages::waitForRestartUnlessSaved(this);
}

void TFM_MultiSSIDNewForm::CancelBtnClick() {
    close();
}
