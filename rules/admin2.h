#pragma once
// "Tools \ Administrator Settings" (firmware with management limits). An Apply checks, in this
// order: the management VLAN (it needs multi-SSID and VLAN on; its number 0..4095), the choices
// that would be written (time-out with a console protocol, WLAN management, ping control, trap
// status), the two single manager addresses while they limit management, then the login
// (rules::login) whatever changed. With the limit on over an empty range list the operator is
// told that the limit goes off, and the rest is written all the same. The writes, stopping at
// the first failure: a console protocol switched off first (both protocols), then the login, the
// limit, the single addresses, the console (rules::console), ping control, traps, WLAN management
// and the management VLAN.
//
// Address ranges are rows of a table of fixed rows, written one at a time: Add refuses a full
// list (four shown), an address that is no host, a range whose end is before its start or that
// overlaps a used row, and a table without a free row.
#include "rules/console.h"
#include "rules/login.h"
#include "rules/refusal.h"
#include "snmplib/var_selection.h"

#include <optional>
#include <QString>
#include <utility>
#include <vector>

namespace rules::admin2 {

inline constexpr int kMaxRanges = 4;
inline constexpr int kMaxVid = 4095;

// What the operator gives; a part the device does not have is not shown and not checked.
struct Edit {
    bool vidShown = false;
    bool vidOn = false;           // CheckBox_VID
    QString vid;                  // Ed_VID
    bool mssidOn = false;         // CB_Mussid on "Enable"
    bool vlanOn = false;          // CB_VLAN on "Enable"
    console::Protocol protocol{}; // RB_None, RB_Telnet, RB_SHH
    bool timeoutChosen = false;   // CB_Timeout shows a value of its list
    bool wlanShown = false;
    bool wlanChosen = false; // CB_WLAN
    bool pingShown = false;
    bool pingChosen = false; // CB_Ping
    bool trapsShown = false;
    bool trapChosen = false;   // RG_TrapStatus
    bool singleLimits = false; // the limit on, on a device without ranges
    QString manager1;          // Ed_IP1
    QString manager2;          // Ed_IP2
    login::Edit login;
};

// The first refusal, with `storedPassword` the one the device holds. A refusal for CheckBox_VID
// with `clear` unchecks it.
Check check(const Edit& edit, const QString& storedPassword);

// Told (not a stop) when the limit is on over an empty range list: the limit goes off.
std::optional<Refusal> emptyRangeList(bool rangesSupported, bool limitOn, int rangesShown);

// What a single manager address is written with: an empty one is no address.
QString managerAddress(const QString& field);

// The console's writes: its stages, what the Telnet list sends (the time-out only with a
// protocol chosen), and whether a stage goes before the login (a protocol chosen: both off).
struct ConsoleWrite {
    std::vector<console::Stage> stages;
    qv::VarSelection telnetSends; // of tables::misc::kTelnet
    bool firstStageEarly = false;
};
ConsoleWrite consoleWrite(console::Protocol protocol);

// Adding a range: the row of the range table written, or the refusal. `rows` are the table's
// rows (From, To) in order, free ones ("0.0.0.0" to "0.0.0.0") included.
struct RangeAdd {
    Check refusal;
    bool clearBoth = false; // both fields emptied (a full list)
    int row = -1;
};
RangeAdd addRange(const QString& from, const QString& to, int rangesShown,
                  const std::vector<std::pair<QString, QString>>& rows);
// Deleting a range that no row holds any longer.
Refusal rangeGone();

} // namespace rules::admin2
