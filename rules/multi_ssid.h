#pragma once
// "Advanced\Multi-SSID" of earlier firmware: the master SSID (only its VLAN group is written
// here) and three guest SSIDs with their SSID, WEP security and VLAN group, and the VLAN switch.
//
// Apply checks, in this order: each guest's SSID (enabled or not), the VLAN group IDs (master,
// then the guests), the guests' key indexes and SSIDs against the master's and each other's,
// then the key of each guest whose key field is enabled. It writes the radio mode (access point,
// Super G off) when VLAN or a guest is on, then the VLAN state, the master's VLAN group, and
// guests 1 to 3, each with the columns its state asks for; the restart count-down follows.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/multi_ssid.h"

#include <array>
#include <optional>
#include <QString>

namespace rules::multi_ssid {

inline constexpr int kGuests = 3;

// One guest's row of the page (n = 1, 2, 3), with the fields' enabled states as the page shows
// them: the checks look only at fields the operator can use.
struct Guest {
    bool on = false;          // GuestSSIDn (GuestnCheckBox) on "Enable"
    bool encrypted = false;   // EnableEncryptionn on "Enable"
    QString ssid;             // GuestSSIDEditn
    bool ssidEnabled = false; // GuestSSIDEditn enabled
    QString keyIndex;         // GuestKeyn
    bool keyIndexEnabled = false;
    bool asciiKey = false; // GuestKeyTypen on "ASCII"
    int keySize = 0;       // GuestKeySizen
    QString key;           // GuestKeyvalueEditn
    bool keyEnabled = false;
    QString groupId; // GuestGroupIDn
};

struct Edit {
    QString masterSsid;           // MasterSSIDEdit
    bool masterEncrypted = false; // Encryption_ComboBox on "Enable"
    QString masterKeyIndex;       // DefaultKey
    QString masterGroupId;        // GroupIDBox
    bool vlanOn = false;          // VLan_State on "Enable"
    std::array<Guest, kGuests> guests;
};

// The guests' security selectors are locked while the master uses open system or shared key
// with encryption on, or a WPA mode.
bool masterLocksGuestSecurity(const QString& masterAuth, bool masterEncrypted);

// Guest g (0-based) uses the master's key slot or another enabled guest's (the focus stays).
Check keyIndexConflict(const Edit& edit, int g);
// Guest g's SSID repeats the master's (encrypted) or another enabled guest's.
Check ssidConflict(const Edit& edit, int g);

struct Apply {
    Check refusal;
    // What each guest's row sends (of tables::multi_ssid::GuestVar), and its key as the device
    // keeps it (hexadecimal digits) when a new one goes.
    std::array<qv::VarSelection, kGuests> guestSends;
    std::array<std::optional<QString>, kGuests> keys;
    bool radioMode = false; // "Access Point" and Super G "Disable" are written first
    bool masterTag = false; // the master's VLAN group is written
};
Apply apply(const Edit& edit);

} // namespace rules::multi_ssid
