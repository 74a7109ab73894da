/*
 * Turns the LAN page's inputs into refusals, writes and count-downs, with no device access of its
 * own. A static Apply runs checkStatic, or checkFields and then checkPool once the pool has been
 * read. When addressChanged holds, the probe answer and the static leases are judged through
 * addressInUse, staticLeasesUnread or checkStaticLeases. staticWrite and afterStatic then say what
 * to send and what follows. The DHCP path uses dhcpQuestion, dhcpWrite and afterDhcp instead. An
 * empty Check means the step passed.
 */
#include "rules/lan.h"

#include "rules/address_checks.h"
#include "rules/address_pool.h"
#include "rules/messages.h"

namespace rules::lan {

using namespace tables::lan;

// The first bad field wins, in the order address, mask, gateway. The true flag empties that field.
Check checkFields(const Edit& edit) {
    if (!isHostAddress(edit.address))
        return Refusal{msg::kInvalidIpAddress, msg::kWarning, QStringLiteral("ED_IpAddr"), true};
    if (!isSubnetMask(edit.mask))
        return Refusal{QStringLiteral("Please input valid Subnet Mask."), msg::kWarning,
                       QStringLiteral("ED_SubMask"), true};
    if (!isHostAddress(edit.gateway))
        return Refusal{msg::kInvalidGateway, msg::kWarning, QStringLiteral("ED_DefGw"), true};
    return std::nullopt;
}

Check checkPool(const Edit& edit) {
    // The address is tested against the dynamic pool as start plus range, both as read from the
    // device.
    if (inPool(edit.address, edit.poolStart, edit.poolRange))
        return Refusal{QStringLiteral("Reject: The IP conflicts with Dynamic DHCP Server IP"),
                       msg::kWarning,
                       {},
                       false,
                       false,
                       true};
    return std::nullopt;
}

Check checkStatic(const Edit& edit) {
    // The pool is consulted only when all three fields pass, so a field refusal always comes
    // before a pool refusal.
    if (Check refusal = checkFields(edit))
        return refusal;
    return checkPool(edit);
}

bool addressChanged(const Edit& edit, const QString& storedAddress) {
    return edit.address != storedAddress;
}

Refusal addressInUse() {
    return Refusal{QStringLiteral("Reject: The IP already has been used."),
                   msg::kWarning,
                   QStringLiteral("ED_IpAddr"),
                   false,
                   true,
                   true};
}

Refusal staticLeasesUnread() {
    return Refusal{QStringLiteral("Reject: The static DHCP table could not be read."),
                   msg::kWarning,
                   {},
                   false,
                   false,
                   true};
}

Check checkStaticLeases(const QString& address, const QStringList& leaseAddresses) {
    // The address must match a lease's text exactly; no address parsing is done.
    if (leaseAddresses.contains(address))
        return Refusal{QStringLiteral("Reject: The IP conflicts with Static DHCP Server IP"),
                       msg::kWarning,
                       {},
                       false,
                       false,
                       true};
    return std::nullopt;
}

Question dhcpQuestion() {
    return Question{QStringLiteral("Device will reboot,continue?"), msg::kWarning};
}

namespace {
const QString kReboot = QStringLiteral("reboot");
const QString kNothing = QStringLiteral("nothing");
} // namespace

// For example, mode 1 (kDhcp) gives restart "reboot" and restartAfter "reboot", and mode 0 gives
// "nothing" for both.
Write staticWrite(int addressMode, bool portTypeRead) {
    // Every item, the address fields included; "reboot" only for a device on DHCP.
    return Write{addressMode == kDhcp ? kReboot : kNothing, qv::VarSelection::all(), portTypeRead,
                 addressMode == kDhcp ? kReboot : kNothing};
}

// Always "reboot" for this write and "nothing" afterwards, whatever the stored mode.
Write dhcpWrite(bool portTypeRead) {
    // The address fields are the device's business now: not sent.
    return Write{kReboot, qv::VarSelection{kGetIpFrom, kRestart}, portTypeRead, kNothing};
}

Countdown afterStatic(int addressMode, const QString& address, bool saveSupported) {
    // With save-and-activate, the Countdown is default-built: not shown, with empty texts and 0
    // seconds.
    if (saveSupported)
        return {};
    Countdown c{true, {}, QStringLiteral("The system IP will be ") + address, 0};
    if (addressMode == kDhcp)
        c.title = QStringLiteral("The device is restarting.");
    else
        c.seconds = 5;
    return c;
}

Countdown afterDhcp(bool saveSupported) {
    // This is the reverse of afterStatic: the count-down is shown only when save is supported, and
    // only with the dialog's own texts and time.
    return Countdown{saveSupported};
}

} // namespace rules::lan
