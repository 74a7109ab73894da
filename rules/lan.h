#pragma once
// "Home \ LAN": how the access point gets its address, and a static address's checks. A static
// Apply checks, in this order: the address, the mask and the gateway (each bad field emptied),
// the device's dynamic DHCP pool, then, for an address other than the one read at opening, the
// network (an echo probe) and the static DHCP leases; the last three show the device's values
// again. A DHCP Apply asks first. Both write the LAN list, then the port type when the device
// answered for it at opening; the restart count-down follows as the address mode and the save
// support say.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/lan.h"

#include <QString>
#include <QStringList>

namespace rules::lan {

// Positions of "Get IP From".
enum IpFrom { kStatic = 0, kDhcp = 1 };

// What the operator gives, with the device's dynamic pool read beside it.
struct Edit {
    int ipFrom = kStatic;
    QString address;   // ED_IpAddr
    QString mask;      // ED_SubMask
    QString gateway;   // ED_DefGw
    QString poolStart; // Ed_IPAF
    QString poolRange; // Ed_PoolRan
};

// Steps 1 to 4 of a static Apply: the fields (1-3), then the dynamic pool (4). A page whose pool
// is still being read checks the fields before it waits for the pool.
Check checkFields(const Edit& edit);
Check checkPool(const Edit& edit);
Check checkStatic(const Edit& edit);
// Whether the probe and the static leases are consulted: the address is not the one the page
// read at opening.
bool addressChanged(const Edit& edit, const QString& storedAddress);
// The probe found the address answered.
Refusal addressInUse();
// The static leases could not be read: they prove nothing.
Refusal staticLeasesUnread();
// Step 6: the address is one of the static leases (the "IP" column of their rows).
Check checkStaticLeases(const QString& address, const QStringList& leaseAddresses);

// Asked before a DHCP Apply; Cancel writes nothing.
Question dhcpQuestion();

// What an Apply writes: the LAN list (the restart variable set to `restart`), then the port
// type when the device has one; `restartAfter` is what the restart field holds afterwards.
struct Write {
    QString restart;
    qv::VarSelection lanSends; // of tables::lan::kLan
    bool portType = false;
    QString restartAfter;
};
// The static address mode last chosen (0 static, 1 DHCP) decides whether the device reboots.
Write staticWrite(int addressMode, bool portTypeRead);
Write dhcpWrite(bool portTypeRead);

// What follows a successful write: the count-down, unless save-and-activate is supported (static)
// or only when it is (DHCP), with its texts.
struct Countdown {
    bool shown = false;
    QString title{}; // Label2, empty: the dialog's own
    QString text{};  // Label3, empty: the dialog's own
    int seconds = 0; // 0: the dialog's own
};
Countdown afterStatic(int addressMode, const QString& address, bool saveSupported);
Countdown afterDhcp(bool saveSupported);

} // namespace rules::lan
