#pragma once
// "Advanced \ Multi-SSID" of current firmware: the switches for multiple SSIDs and VLAN tagging
// and one SSID of the 802.11g radio at a time (row 0 of the SSID table the primary SSID, rows 1
// to 7 the additional ones).
//
// Save checks, in this order: the VLAN ID; for an additional SSID the SSID text, the group key,
// pass phrase and RADIUS fields of the pass-phrase group, the SSID repeating another enabled one,
// and the WEP key. It then writes the priority state (when the device answered it), the
// multi-SSID and VLAN states, for an additional SSID the group key and RADIUS server, and last
// the chosen row with the columns the change concerns; warnings about settings the SSIDs share
// come in between. Delete writes the row's state alone. Apply writes the switches (the
// management VLAN off first when it would lose them) and restarts unless the device saves on
// command.
#include "rules/refusal.h"
#include "snmplib/table_rows.h"
#include "snmplib/var_selection.h"
#include "tables/multi_ssid_new.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace rules::multi_ssid_new {

// Items of the security selector CB_Sec; CB_SecShow offers them without the Enterprise modes.
enum Security {
    kNoSecurity,
    kOpenSystem,
    kSharedKey,
    kWpaPersonal,
    kWpaEnterprise,
    kWpa2Personal,
    kWpa2Enterprise,
    kWpaAutoPersonal,
    kWpaAutoEnterprise
};
const QStringList& securityItems();
const QStringList& securityShowItems();
bool isPersonal(int security);
bool isEnterprise(int security);

// An additional SSID may take an Enterprise (RADIUS) mode only while the primary SSID uses one:
// the selector the page shows otherwise lacks them.
bool securityOffered(int security, const QString& primaryAuth);

// The table's optional columns the device has (its capability flags).
struct Features {
    bool dyVlan = false;     // Ed_DyvlanSupport
    bool priority = false;   // Ed_prioritybySSIDSupported
    bool accounting = false; // Ed_spAccounting
    bool suppress = false;   // Ed_Suppress
    bool wmm = false;        // Ed_WMM
    // The longer table (dynamic VLAN, "Ethernet Without Tag", priority) is walked for either.
    bool longTable() const { return dyVlan || priority; }
};

// An enabled SSID as LV_MultiSSID_User lists it, with its row of the table.
struct Listed {
    int row = 0;
    QString index; // "Primary", "Multi-SSID1" ...
    QString ssid;
    QString encryption; // "OFF", "WEP" or the WPA mode
    QString vlan;       // "OFF", "Dynamic" or the tag
    QString band;

    bool operator==(const Listed&) const = default;
};
// The enabled SSIDs of the table's rows; the VLAN column shows tags only with VLAN on.
std::vector<Listed> listed(const qv::TableRows& rows, bool vlanOn, bool dyVlan);
inline const QString kPrimary = QStringLiteral("Primary");

// Shown once when multiple SSIDs are switched on, naming what the device gives up for them:
// `apMode` the item of the radio mode, `superG` whether Super G is on.
std::optional<QString> enablingWarning(int apMode, bool superG, bool mssidAndWds);

// Another enabled, encrypted SSID than row `row` uses a WPA mode: WEP keeps slots 1 and 4 only.
bool wpaInUseElsewhere(const qv::TableRows& rows, int row);
QStringList keyIndexItems(bool wpaElsewhere);
// The key size (0 "64 Bits" ...) of a stored key by its hexadecimal digits; 64 bits otherwise.
int keySizeOfStoredKey(qsizetype digits);

// The length Ed_KeyValue takes for the key type's text (CB_KeyType) and size (CB_KeySize), or
// the plain message shown instead when either is not chosen.
struct KeyLimit {
    int length = 0;
    QString message;
};
KeyLimit keyLimit(const QString& keyType, int keySize);

// What the editor holds when Save is pressed.
struct Edit {
    int row = 0;                // CB_Idx: the SSID (its row of the table)
    bool multiOn = false;       // IfEnabMuSSID
    bool vlanOn = false;        // CB_VLanState
    bool dyVlanManual = true;   // CB_DyVlan on "Manual"
    QString vlanId;             // Ed_WLANID
    QString ssid;               // Ed_SSID
    int security = kNoSecurity; // CB_Sec
    bool keyGroup = true;       // GP_KeySetting shown
    bool pskGroup = false;      // GP_PSK shown
    QString groupKey;           // Ed_GrpKey
    QString passPhrase;         // Ed_PassPhrase
    QString radiusServer;       // Ed_RiduisServ
    QString radiusPort;         // Ed_RadiusPort
    bool asciiKey = false;      // CB_KeyType on "ASCII"
    int keySize = 0;            // CB_KeySize
    QString key;                // Ed_KeyValue

    bool primary() const { return row == 0; }
};

// An additional SSID's row is saved enabled, encrypted exactly when it has a security.
inline const QString kEnable = QStringLiteral("Enable");
inline const QString kDisable = QStringLiteral("Disable");
QString encryptionOf(int security);

// What Save does, once its checks pass.
struct Save {
    Check refusal;
    qv::VarSelection rowSends;     // of tables::multi_ssid_new::kSsidColumns
    std::optional<QString> hexKey; // the key as it goes (hexadecimal digits), when it goes
    bool groupKey = false;         // the group key interval is written
    bool radius = false;           // the RADIUS server list is written
};
Save save(const Edit& edit, const Features& features, const qv::TableRows& rows);

// Warnings during Save (caption "Warning"), over the listed SSIDs, for an additional SSID.
// A WEP key slot another SSID uses (`keyIndex`: the chosen slot).
std::optional<QString> sharedWepKeyWarning(const Edit& edit, const QString& keyIndex,
                                           const std::vector<Listed>& list,
                                           const qv::TableRows& rows);
// A changed group key interval another WPA SSID uses (`stored`: the interval as last warned).
std::optional<QString> groupKeyWarning(const Edit& edit, const QString& stored,
                                       const std::vector<Listed>& list, const qv::TableRows& rows);
// WPA takes key slots 2 and 3 from another SSID's WEP.
std::optional<QString> keySlotWarning(const Edit& edit, const std::vector<Listed>& list,
                                      const qv::TableRows& rows);

// Delete: every row but the primary one; only its state goes, "Disable".
bool deletable(int row);
qv::VarSelection deleteSends();

// Apply: the management VLAN needs multiple SSIDs and VLAN tagging; switching either off
// switches it off first, with this warning (caption "Waring").
bool managerVlanOff(bool managerVlanRead, bool managerVlanOn, bool multiOn, bool vlanOn);
QString managerVlanWarning();

} // namespace rules::multi_ssid_new
