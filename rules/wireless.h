#pragma once
// "Home \ Wireless": the radio, the AP mode with its remote access points, and the security of
// the primary SSID. An Apply first gives a bridge mode the security a bridge link can use, then
// checks, in this order: the SSID (its length, that it is given, its first character); on the
// full layout the primary SSID against the secondary ones, the remote addresses (no repeat, then
// what the mode needs), the security of the kind chosen (group key interval and pass phrase,
// RADIUS and accounting servers, the WEP key) and, on devices with guest SSIDs, the key index the
// guests use. The writes follow in the page's order; the restart count-down follows unless the
// device saves on command.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/wireless.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace rules::wireless {

// Device modes by their index in the AP-mode option list (ED_APModeComboBox).
enum DeviceMode {
    kNoMode = -1,
    kAccessPoint = 0,
    kPtpBridge = 1,
    kPtmpBridge = 2,
    kRepeater = 3,
    kClient = 4,
    kPtpWithout = 5,
    kP2mpWithout = 6,
};

// Authentication positions (Ed_SecAutha, the nine types): 0-2 WEP, 3/5/7 personal, 4/6/8
// enterprise.
bool isWep(int auth);
bool isPersonal(int auth);
bool isEnterprise(int auth);

// A row of the SSID table by its texts; row 0 is the primary SSID.
struct SsidRow {
    QString ssid;
    QString state;
    QString auth;
    QString encryption;
    QString keyIndex;
};

// A guest SSID of earlier multi-SSID devices.
struct Guest {
    bool on = false;        // Guest<n>_ComboBox "Enable"
    bool encrypted = false; // GuestEncry<n>_ComboBox "Enable"
    int keyIndex = -1;      // GuestKeyIndex<n>_ComboBox's position
};

// What the operator gives.
struct Edit {
    bool fullLayout = false; // the device has multiple SSIDs: mode and security on the page
    int rogue = -1;          // the Super G generation (Ed_Rogue)
    int newMulti = -1;       // 1 the SSID table, 0 guest SSIDs (NewMultiSupport)

    QString ssid;  // Ed_SSIDa
    QString ssidG; // Ed_SSIDg, the hidden tab's

    int deviceMode = kNoMode;                                   // ED_APModeComboBox
    std::array<QString, tables::wireless::kRemoteMacs> remotes; // Ed_ReMAddra0 ... 7
    QString rootMac;                                            // Ed_RoMAddra0
    QString clientSsid;                                         // Ed_SSID

    bool multiSsidOn = false;   // CB_MultEnable "Enable"
    std::vector<SsidRow> ssids; // the SSID table as last read

    int auth = 0;                 // Ed_SecAutha's position
    int shownAuth = 0;            // Ed_SecAuthaTemp's position (the list the mode offers)
    bool encryptionOn = false;    // Ed_SecEncypa "Enable"
    int keyType = 0;              // Ed_KeyType: 0 HEX, 1 ASCII
    int keySize = 0;              // Ed_KeySize: 64, 128, 152 bits
    int validKey = -1;            // the key Ed_SecValKeya names (0-3), -1 none
    bool validKeyEnabled = false; // Ed_SecValKeya can be chosen
    std::array<QString, 4> keys;  // Ed_Key1a ... Ed_Key4a

    QString groupKeyPsk;            // GroupKeyPSKEdit
    QString passPhrase;             // PassPhrasePSKEdit
    bool passPhraseKept = false;    // the device's own, never shown: neither checked nor sent
    QString groupKey;               // GroupKeyEdit
    QString radiusServer;           // RadiusServerEdit
    QString radiusPort;             // RadiusportEdit
    bool secondaryRadiusOn = false; // offered (Ed_RaduisSupport "1") and CB_SecRadiusMode "Enable"
    QString secRadiusServer;        // Ed_SecRadiusServer
    QString secRadiusPort;          // Ed_SecRadiusport

    bool accountingShown = false;       // the device offers accounting
    bool accountingOn = false;          // CB_AcntEnable "Enable"
    QString acntServer;                 // Ed_AcntServer
    QString acntPort;                   // Ed_AcntPort
    bool secondaryAccountingOn = false; // offered (Ed_AccountSupport "1") and CB_SecAccountMode
    QString secAcntServer;              // Ed_SecAccountServer
    QString secAcntPort;                // Ed_SecAccountPort

    std::array<Guest, tables::wireless::kGuests> guests;
};

// What an accepted Apply writes, list by list in this order: the radio, Super G, the AP mode,
// the automatic scan, radio on/off, the primary security, then the pass phrase (personal) or
// the RADIUS list (enterprise), the key type, the accounting, and for enterprise the secondary
// RADIUS and accounting lists.
struct Writes {
    qv::VarSelection radio;      // of tables::wireless::kRadio
    qv::VarSelection apMode;     // of kApModeList
    qv::VarSelection security;   // of kPrimarySecurity
    qv::VarSelection passPhrase; // of kPassPhrase
    qv::VarSelection radius;     // of kPrimaryRadius
    qv::VarSelection accounting; // of kAccounting
    bool personal = false;       // the pass phrase list follows the security
    bool enterprise = false;     // the RADIUS list follows; the secondary lists are written
};

// An Apply's checks.
struct Apply {
    // The fields after the checks: the security a bridge falls back to, the encryption turned
    // on for WPA, the remote addresses a point-to-multipoint mode fills, an ASCII key in digits.
    Edit edit;
    Check refusal;
    Writes writes;
};
Apply apply(Edit edit);

// The primary's WEP key index against the guests' (devices with guest SSIDs): checked on Apply
// and when the valid key changes.
Check guestKeyIndexCheck(const Edit& edit);

// The guest SSIDs that cannot go with the mode, Super G or the primary security are turned off
// (their state, and their encryption too where the security does not allow it) and written at
// once.
struct GuestCleanup {
    bool write = false;
    bool guestsOff = false;     // Master_ComboBox and the guests "Disable"
    bool encryptionOff = false; // the guests' encryption "Disable"
};
GuestCleanup guestCleanup(const QString& shownAuthText, bool superGOff, int modePosition);

// What the primary SSID's new security does to the secondary ones (SSID table devices with the
// multi-SSID on): those on WPA-Enterprise lose their security when the primary leaves it, and
// the operator is told what else changes.
struct Consistency {
    // The secondary SSIDs (0 for SSID 2) whose encryption and authentication go to their first
    // item, and what those writes send of kMultiSecurity: written before the page's own writes.
    std::vector<int> stripped;
    qv::VarSelection encryptionSends;
    qv::VarSelection authenticationSends;
    bool groupKeyShared = false;  // the interval given is copied to the other kind's field
    QStringList warnings;         // shown in this order
    bool multiSsidAtLoad = false; // whether the next Apply warns again
};
Consistency consistency(const Edit& edit, const QString& storedGroupKey, bool multiSsidAtLoad);

// The valid-key choices: secondary SSIDs on WPA take the second and third key slots.
QStringList validKeyItems(const Edit& edit);

// The notices when the operator changes the AP mode or Super G while the multi-SSID is on: the
// text, or none. `modeSlot` is the mode's place in the selector, `superG` Super G's; `newMulti`
// and `mssidAndWds` are the device's flags, `rogue` its rogue AP support.
std::optional<QString> modeNotice(int newMulti, int mssidAndWds, int modeSlot, bool multiSsidOn);
std::optional<QString> superGNotice(int newMulti, int rogue, int superG, bool multiSsidOn);

// A site-survey row chosen: its BSSID goes to the first empty remote address (`slot`), none when
// every one is taken; one already listed (in any case of letters) is refused.
struct SurveyPick {
    Check refusal;
    int slot = -1;
};
SurveyPick surveyPick(const QString& bssid,
                      const std::array<QString, tables::wireless::kRemoteMacs>& remotes);

} // namespace rules::wireless
