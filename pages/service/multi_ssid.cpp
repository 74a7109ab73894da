/*
 * Edits the device's master SSID VLAN group, three guest SSIDs and the VLAN switch through SNMP
 * requests bound to widgets. The constructor gathers each guest's widgets into guests_ and wires
 * their handlers by guest index. FormCreate then creates and binds the requests, reads them and
 * derives the visible controls. The state, security and encryption combo boxes carry the device's
 * values, and the handlers translate the operator's check box and selector into them. edit()
 * snapshots the page for rules::multi_ssid, whose checks refuse conflicts and whose apply result
 * decides what Bt_ApplyClick writes: VLAN, master, then guests 0 to 2.
 */
#include "pages/service/multi_ssid.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "binding/operator_choice.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "rules/multi_ssid.h"
#include "rules/wep_keys.h"
#include "tables/multi_ssid.h"

#include <algorithm>
#include <QSignalBlocker>

using namespace tables::multi_ssid;
namespace msg = rules::msg;
namespace rm = rules::multi_ssid;

namespace {

// These texts must equal the bound combo boxes' item texts exactly, because findText and the ==
// comparisons here are case sensitive.
const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
const QString kNone = QStringLiteral("None");
const QString kOpenSystem = QStringLiteral("Open System");
const QString kSharedKey = QStringLiteral("Shared Key");
const QString kAscii = QStringLiteral("ASCII");
const QString kSetErrorDot = QStringLiteral("Set Error.");
// The position is the size index: keySizesFromKeys and keyLimit pass a combo index of 0 to 2 to
// rules::wepKeyLength, so the order here sets which length each caption stands for.
const QStringList kKeySizes = {QStringLiteral("64 Bits"), QStringLiteral("128 Bits"),
                               QStringLiteral("152 Bits")};
// Given only to the VLAN-state request as its timeout; no other request here sets one.
constexpr int kVlanTimeout = 10000;

// A text the combo lacks leaves its current item unchanged, so writing back a state whose text is
// not listed keeps the previous value.
void selectText(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

} // namespace

TFM_MultiSSIDForm::TFM_MultiSSIDForm(QWidget* owner) : FormPage(owner) {
    setStatusOutput(ui->StatusBar1);
    // Each initializer follows Guest's field order: box, ssid, selector, keyType, keySize,
    // keyIndex, key, groupId, state, security, encryption. request stays null until FormCreate.
    guests_ = {{
        {ui->Guest1CheckBox, ui->GuestSSIDEdit1, ui->TempComboBox1, ui->GuestKeyType1,
         ui->GuestKeySize1, ui->GuestKey1, ui->GuestKeyvalueEdit1, ui->GuestGroupID1,
         ui->GuestSSID1, ui->GuestSecurity1, ui->EnableEncryption1},
        {ui->Guest2CheckBox, ui->GuestSSIDEdit2, ui->TempComboBox2, ui->GuestKeyType2,
         ui->GuestKeySize2, ui->GuestKey2, ui->GuestKeyvalueEdit2, ui->GuestGroupID2,
         ui->GuestSSID2, ui->GuestSecurity2, ui->EnableEncryption2},
        {ui->Guest3CheckBox, ui->GuestSSIDEdit3, ui->TempComboBox3, ui->GuestKeyType3,
         ui->GuestKeySize3, ui->GuestKey3, ui->GuestKeyvalueEdit3, ui->GuestGroupID3,
         ui->GuestSSID3, ui->GuestSecurity3, ui->EnableEncryption3},
    }};
    handle(ui->Bt_Refresh, &QPushButton::clicked, &TFM_MultiSSIDForm::Bt_RefreshClick);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_MultiSSIDForm::Bt_ApplyClick);
    handle(ui->Bt_Close, &QPushButton::clicked, &TFM_MultiSSIDForm::Bt_CloseClick);
    handle(ui->CheckBox1, &QCheckBox::toggled, &TFM_MultiSSIDForm::CheckBox1Click);
    for (int g = 0; g < kGuests; ++g) {
        Guest& guest = guests_[static_cast<size_t>(g)];
        // Index 0 is None, the item showSelector falls back to for an unencrypted or non-WEP
        // guest.
        guest.selector->addItems({kNone, kOpenSystem, kSharedKey});
        // Builds a slot for guest g's widgets. The index is captured by value, so the three guests
        // share each handler and the handler learns which guest fired. The call runs inside guard.
        const auto run = [this, g](void (TFM_MultiSSIDForm::*handler)(int)) {
            return [this, g, handler] { guard([&] { (this->*handler)(g); }); };
        };
        QvOnChoice(guest.box, this, run(&TFM_MultiSSIDForm::GuestCheckBoxClick));
        // activated fires only on the operator's picks, so showSelector setting an index from code
        // does not start GuestSecurityChange.
        connect(guest.selector, &QComboBox::activated, this,
                run(&TFM_MultiSSIDForm::GuestSecurityChange));
        // Key type and key size share GuestKeySizeChange, which recomputes the key field's length
        // limit from both of them.
        connect(guest.keyType, &QComboBox::activated, this,
                run(&TFM_MultiSSIDForm::GuestKeySizeChange));
        connect(guest.keySize, &QComboBox::activated, this,
                run(&TFM_MultiSSIDForm::GuestKeySizeChange));
        connect(guest.keyIndex, &QComboBox::activated, this,
                run(&TFM_MultiSSIDForm::GuestKeyChange));
        // A guest's SSID and VLAN group fields share one exit handler, which runs the SSID
        // conflict check for that guest.
        for (QLineEdit* e : {guest.ssid, guest.groupId})
            QvEditHooks::of(*e).setExitHandler([this, g](QLineEdit&) {
                guard([&] { GuestSSIDEditExit(g); });
                return true;
            });
    }
    // Runs last, because FormCreate binds the widgets collected in guests_ and showRules runs
    // handlers that read them.
    FormCreate();
}

TFM_MultiSSIDForm::~TFM_MultiSSIDForm() = default;

void TFM_MultiSSIDForm::FormCreate() {
    guard([this] {
        vlan_ = addRequest(kVlanState, {.status = ui->StatusBar1, .timeout = kVlanTimeout});
        pages::bind(*vlan_, {{kVlanStateValue, ui->VLan_State}});

        // The master is read asynchronously; readAll waits for its answer before the rules use its
        // security.
        master_ =
            addRequest(kMaster, {.kind = MVT_SV, .status = ui->StatusBar1, .asynchronous = true});
        pages::bind(*master_, {{kMasterSsid, ui->MasterSSIDEdit},
                               {kMasterAuth, ui->SecurityBox},
                               {kMasterEncryption, ui->Encryption_ComboBox},
                               {kMasterKeyIndex, ui->DefaultKey},
                               {kMasterVlanTag, ui->GroupIDBox, QStringLiteral("%u{n1x4095}")}});

        // rows[g] is the table of guest g, paired with guests_[g] in the loop below.
        const std::span<const QvSNMPVarDef> rows[] = {kGuest1, kGuest2, kGuest3};
        for (int g = 0; g < kGuests; ++g) {
            Guest& guest = guests_[static_cast<size_t>(g)];
            // Guest rows carry no asynchronous flag, unlike the master and the radio.
            guest.request = addRequest(rows[g], {.kind = MVT_SV, .status = ui->StatusBar1});
            pages::bind(*guest.request,
                        {{kGuestState, guest.state},
                         {kGuestSsid, guest.ssid},
                         {kGuestAuth, guest.security},
                         {kGuestEncryption, guest.encryption},
                         {kGuestKeyIndexValue, guest.keyIndex},
                         {kGuestKey, guest.key},
                         {kGuestVlanTag, guest.groupId, QStringLiteral("%u{n1x4095}")}});
        }

        radio_ = addRequest(kRadioMode,
                            {.kind = MVT_SV, .status = ui->StatusBar1, .asynchronous = true});
        pages::bind(*radio_, {{tables::multi_ssid_new::kApModeValue, ui->AP_ModeComboBox},
                              {tables::multi_ssid_new::kSuperModeValue, ui->Supermode_ComboBox}});

        // Key type and size are page-only lists bound to no variable. Their indexes come from
        // resetKeyTypesAndSizes and keySizesFromKeys below.
        for (Guest& guest : guests_) {
            guest.keySize->addItems(kKeySizes);
            guest.keyType->addItems({QStringLiteral("HEX"), kAscii});
        }
        // The values are read first. Type and size are then reset to index 0 (HEX, 64 Bits), and
        // each size is taken from its stored key's length. Only then does showRules set the key
        // limits from them.
        readAll();
        resetKeyTypesAndSizes();
        keySizesFromKeys();
        showRules();
    });
}

// Requests start in this order; nothing waits for the radio's asynchronous answer.
void TFM_MultiSSIDForm::readAll() {
    vlan_->Refresh();
    master_->Refresh();
    for (Guest& guest : guests_)
        guest.request->Refresh();
    radio_->Refresh();
    // The guests' rules look at the master's security: its answer first.
    pages::waitForAnswer(*master_);
}

void TFM_MultiSSIDForm::resetKeyTypesAndSizes() {
    for (Guest& guest : guests_) {
        guest.keySize->setCurrentIndex(0);
        guest.keyType->setCurrentIndex(0);
    }
}

// A key whose length equals rules::wepKeyLength(0, s), the hexadecimal length for size s, selects
// size s. Any other length leaves the size as it was. If several sizes share a length, the highest
// s wins.
void TFM_MultiSSIDForm::keySizesFromKeys() {
    for (Guest& guest : guests_) {
        const auto length = guest.key->text().size();
        for (int s = 0; s < 3; ++s)
            if (length == rules::wepKeyLength(0, s))
                guest.keySize->setCurrentIndex(s);
    }
}

void TFM_MultiSSIDForm::showRules() {
    {
        // Blocked so setChecked does not fire CheckBox1Click through toggled. The handler is
        // called once below, even when the state did not change and no signal would come.
        const QSignalBlocker quiet(ui->CheckBox1);
        ui->CheckBox1->setChecked(ui->VLan_State->currentText() == kEnable);
    }
    CheckBox1Click();
    for (int g = 0; g < kGuests; ++g) {
        Guest& guest = guests_[static_cast<size_t>(g)];
        {
            const QvShowingValues showing; // the state read, not a choice
            guest.box->setChecked(guest.state->currentText() == kEnable);
        }
        // Order: enabling from the box and the master's security, then the selector from the
        // stored security and encryption, then the key limit from size and type.
        guestRule(g);
        showSelector(g);
        keyLimit(g);
        // An SSID takes up to 32 characters and a VLAN group up to 4.
        QvEditHooks::of(*guest.ssid).setMaxLength(32);
        QvEditHooks::of(*guest.groupId).setMaxLength(4);
    }
    QvEditHooks::of(*ui->GroupIDBox).setMaxLength(4);
}

// showRules sets key limits before keySizesFromKeys re-derives the sizes from the fresh keys, so
// the limits are set again afterwards. Unlike FormCreate, the key type keeps the operator's choice
// here.
void TFM_MultiSSIDForm::Bt_RefreshClick() {
    readAll();
    showRules();
    keySizesFromKeys();
    for (int g = 0; g < kGuests; ++g)
        keyLimit(g);
}

void TFM_MultiSSIDForm::Bt_CloseClick() {
    close();
}

// Changes only widgets; the VLAN state reaches the device when Bt_ApplyClick writes vlan_ first.
void TFM_MultiSSIDForm::CheckBox1Click() {
    const bool on = ui->CheckBox1->isChecked();
    // Group fields follow this box alone, because guestRule never touches them. A guest's group
    // therefore stays editable while the guest is off and VLAN is on.
    ui->GroupIDBox->setEnabled(on);
    for (Guest& guest : guests_)
        guest.groupId->setEnabled(on);
    selectText(ui->VLan_State, on ? kEnable : kDisable);
}

bool TFM_MultiSSIDForm::masterEncrypted() const {
    return ui->Encryption_ComboBox->currentText() == kEnable;
}

// The SSID follows the guest's box. The selector also needs the master not to lock guest security.
// Key index, type, size and key need the guest on and its stored encryption set to Enable.
void TFM_MultiSSIDForm::guestRule(int g) {
    Guest& guest = guests_[static_cast<size_t>(g)];
    const bool on = guest.box->isChecked();
    const bool masterLocks =
        rm::masterLocksGuestSecurity(ui->SecurityBox->currentText(), masterEncrypted());
    const bool keys = on && guest.encryption->currentText() == kEnable;
    guest.ssid->setEnabled(on);
    guest.selector->setEnabled(on && !masterLocks);
    for (QWidget* w :
         std::initializer_list<QWidget*>{guest.keyIndex, guest.keyType, guest.keySize, guest.key})
        w->setEnabled(keys);
}

// Example: encryption Enable with security Shared Key shows Shared Key. Encryption Disable, or any
// security other than the two WEP modes, shows index 0, None.
void TFM_MultiSSIDForm::showSelector(int g) {
    Guest& guest = guests_[static_cast<size_t>(g)];
    const QString security = guest.security->currentText();
    const bool wep = security == kOpenSystem || security == kSharedKey;
    guest.selector->setCurrentIndex(
        guest.encryption->currentText() == kEnable && wep ? guest.selector->findText(security) : 0);
}

// Only the stored state combo and the enabling change; nothing is written until Apply.
void TFM_MultiSSIDForm::GuestCheckBoxClick(int g) {
    Guest& guest = guests_[static_cast<size_t>(g)];
    selectText(guest.state, guest.box->isChecked() ? kEnable : kDisable);
    guestRule(g);
}

// None leaves the stored security as it was, but every guest's encryption is re-derived from its
// own selector. Picking None on one guest thus sets that guest's encryption to Disable. Only guest
// g's enabling is refreshed.
void TFM_MultiSSIDForm::GuestSecurityChange(int g) {
    Guest& changed = guests_[static_cast<size_t>(g)];
    const QString choice = changed.selector->currentText();
    if (choice == kOpenSystem || choice == kSharedKey)
        selectText(changed.security, choice);
    for (Guest& guest : guests_) {
        const QString shown = guest.selector->currentText();
        selectText(guest.encryption,
                   shown == kOpenSystem || shown == kSharedKey ? kEnable : kDisable);
    }
    guestRule(g);
}

void TFM_MultiSSIDForm::keyLimit(int g) {
    Guest& guest = guests_[static_cast<size_t>(g)];
    // An empty size combo reports -1, which is taken as size 0.
    const int size = std::max(0, guest.keySize->currentIndex());
    const bool ascii = guest.keyType->currentText() == kAscii;
    QvEditHooks::of(*guest.key).setMaxLength(rules::wepKeyLength(ascii ? 1 : 0, size));
}

void TFM_MultiSSIDForm::GuestKeySizeChange(int g) {
    keyLimit(g);
}

// Field order must match rules::multi_ssid::Edit, and the guest entries start empty and are filled
// below. Enabled states travel with the values, so the rules know which fields the operator can
// change.
rm::Edit TFM_MultiSSIDForm::edit() const {
    rm::Edit e{ui->MasterSSIDEdit->text(),
               masterEncrypted(),
               ui->DefaultKey->currentText(),
               ui->GroupIDBox->text(),
               ui->VLan_State->currentText() == kEnable,
               {}};
    for (int g = 0; g < kGuests; ++g) {
        const Guest& guest = guests_[static_cast<size_t>(g)];
        e.guests[static_cast<size_t>(g)] = {guest.state->currentText() == kEnable,
                                            guest.encryption->currentText() == kEnable,
                                            guest.ssid->text(),
                                            guest.ssid->isEnabled(),
                                            guest.keyIndex->currentText(),
                                            guest.keyIndex->isEnabled(),
                                            guest.keyType->currentText() == kAscii,
                                            std::max(0, guest.keySize->currentIndex()),
                                            guest.key->text(),
                                            guest.key->isEnabled(),
                                            guest.groupId->text()};
    }
    return e;
}

// The key index just chosen is checked against the whole page. On a conflict pages::refuse gets
// the check; the choice itself is not reverted here.
void TFM_MultiSSIDForm::GuestKeyChange(int g) {
    if (const rules::Check conflict = rm::keyIndexConflict(edit(), g))
        pages::refuse(*conflict, this);
}

// The same kind of check, for the SSID or VLAN group field just left.
void TFM_MultiSSIDForm::GuestSSIDEditExit(int g) {
    if (const rules::Check conflict = rm::ssidConflict(edit(), g))
        pages::refuse(*conflict, this);
}

void TFM_MultiSSIDForm::Bt_ApplyClick() {
    // rm::apply decides everything below: the refusal, the radio mode, whether the master tag
    // goes, each guest's hexadecimal key and which variables each guest sends.
    const rm::Apply outcome = rm::apply(edit());
    // A refusal writes nothing at all.
    if (outcome.refusal)
        return void(pages::refuse(*outcome.refusal, this));

    if (outcome.radioMode) {
        // The radio mode is written before, and outside, the ordered writes below.
        selectText(ui->AP_ModeComboBox, QStringLiteral("Access Point"));
        selectText(ui->Supermode_ComboBox, kDisable);
        radio_->Apply(false, true);
    }
    // The master is read in the background, but its write counts only once the device answered.
    const auto writeMaster = [this, &outcome] {
        if (!outcome.masterTag)
            return true;
        // Only this write runs synchronously; the mode goes back to asynchronous so later reads of
        // the master still run in the background.
        master_->mode = QvSNMPRequest2Controls::synchronous;
        // Of the master, only its VLAN tag is sent.
        const bool ok = master_->Apply(false, true, qv::VarSelection{kMasterVlanTag});
        master_->mode = QvSNMPRequest2Controls::asynchronous;
        return ok;
    };
    // A new key goes as hexadecimal digits from a copy: the field keeps what the operator typed.
    const auto writeGuest = [this, &outcome](int g) {
        Guest& guest = guests_[static_cast<size_t>(g)];
        // Widget values are collected into the request first, so the hexadecimal key set next
        // replaces the typed one only in the request.
        guest.request->CollectControls();
        if (const auto& hex = outcome.keys[static_cast<size_t>(g)])
            guest.request->vars.item(kGuestKey).value = *hex;
        return guest.request->Apply(false, false, outcome.guestSends[static_cast<size_t>(g)]);
    };
    // Writes go in this order: VLAN state, master tag, then guests 0 to 2.
    const bool ok = pages::writeInOrder({{vlan_},
                                         {writeMaster},
                                         {[&] { return writeGuest(0); }},
                                         {[&] { return writeGuest(1); }},
                                         {[&] { return writeGuest(2); }}});
    // On failure the restart wait and the key resets are skipped.
    if (!ok)
        return pages::showStatus(ui->StatusBar1, kSetErrorDot);
    pages::waitForRestart(this);
    pages::showStatus(ui->StatusBar1, msg::kSetSuccess);
    // Key type and size go back to index 0 and the limits follow, without re-deriving the sizes
    // from the keys.
    resetKeyTypesAndSizes();
    for (int g = 0; g < kGuests; ++g)
        keyLimit(g);
}
