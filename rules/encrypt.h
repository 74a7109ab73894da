#pragma once
// "Advanced \ Encryption": the security of radio 1 on devices without multiple SSIDs. An Apply
// checks, in this order: for WPA-Enterprise the security server (the DNS address where shown and
// not "0.0.0.0", the RADIUS server's address, its port given); for WPA the group-key interval
// (300-9999999); for WPA-Personal the pass phrase (8-63 characters); for WEP with encryption the
// four keys' lengths, then ASCII keys turned into hexadecimal digits, then the digits. A key
// still masked is neither decoded nor written. The security list goes first, then the pass phrase
// list (WPA), then the security server (WPA-Enterprise); without save-and-activate the count-down
// follows.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/encrypt.h"

#include <array>
#include <QString>
#include <QStringList>

namespace rules::encrypt {

// The authentications as CB_SecAutha lists them, in the order of their values 1-5.
enum Authentication {
    kOpenSystem = 0, // and any authentication this page does not offer
    kSharedKey = 1,
    kOpenOrShared = 2,
    kWpaPersonal = 3,
    kWpaEnterprise = 4,
};
// The choices: all five for an access point, the first three between bridges (no WPA).
QStringList authentications(bool accessPoint);
// The class of an authentication by its text.
int authenticationClass(const QString& text);
// The page shows an authentication only when it is among the choices of the AP mode (of the
// modes, only "Access Point" offers WPA); any other shows no choice, which Apply refuses.
Check offered(const QString& authentication, const QString& apMode);

inline constexpr int kRadiusSecretLength = 32;
inline constexpr int kGroupKeyIntervalLength = 7;
// The code base whose security server has no DNS settings.
inline const QString kCodeBaseWithoutDns = QStringLiteral("3.3.0.156");

// The encryption choice shown for an authentication: Shared Key and WPA always encrypt; only
// Open System and Open System / Shared Key let the operator choose.
bool encryptionForced(int authClass);
bool encryptionChoosable(int authClass);

// A key field by its control's name: the HEX field "Ed_Key1a", the ASCII field "Ed_Key1t".
QString keyField(int key, bool hex);

// What the operator gives.
struct Edit {
    int authentication = kOpenSystem;                      // CB_SecAutha, as its class
    bool encryption = false;                               // CB_SecEncypa on "Enable"
    bool hex = true;                                       // CB_KeyTypeA on "HEX"
    int keyType = 0;                                       // CB_KeyTypeA's position
    int keySize = 0;                                       // CB_KeySizeA's position
    std::array<QString, tables::encrypt::kKeys> hexKeys;   // Ed_Key1a ...
    std::array<QString, tables::encrypt::kKeys> asciiKeys; // Ed_Key1t ...
    QString passPhrase;                                    // Ed_PassPha
    bool passPhraseKept = false; // the device keeps its own: neither checked nor written
    QString groupKeyInterval;    // Ed_GKUIa
    bool dnsShown = true;        // the code base has the DNS settings
    QString dnsAddress;          // Ed_DNSIP
    QString radiusServer;        // Ed_RadiusSrv2
    QString radiusPort;          // Ed_RadiusPort

    bool operator==(const Edit&) const = default;
};

// An Apply's outcome.
struct Apply {
    Edit edit;     // ASCII keys turned into digits in the HEX fields, as far as the checks went
    Check refusal; // the first refusal, if any
    qv::VarSelection securitySends;   // of tables::encrypt::kSecurity
    bool passPhraseWritten = false;   // after the security list
    qv::VarSelection passPhraseSends; // of tables::encrypt::kPassPhraseA
    bool serverWritten = false;       // after the pass phrase list
    qv::VarSelection serverSends;     // of tables::encrypt::kSecurityServer
};
Apply apply(Edit edit);

// The count-down after an accepted Apply (without save-and-activate).
inline constexpr int kTicksBeforeReboot = 5;
inline constexpr int kRestartSeconds = 20;

// The status line after the writes.
QString status(bool written);

} // namespace rules::encrypt
