/*
 * Checks edits of the DHCP server's dynamic pool and of its static slots, each check returning its
 * first refusal or nothing. applyDynamic runs the pool checks only with the server on, and hands
 * back the edit as the checks left it. A static entry passes checkSlotFields, then the caller's
 * echo probe when probeNeeded says so (slotAddressInUse on a hit), then checkSlotPlace. slotWrite
 * then picks its row, falling back to the caller's chosen row, which freeSlot supplies for an Add.
 * The count-downs are fixed values for the caller to run.
 */
#include "rules/dhcp.h"

#include "rules/address_checks.h"
#include "rules/address_pool.h"
#include "rules/mac_text.h"
#include "rules/messages.h"

namespace rules::dhcp {

namespace {

// Alias of the shared free-address text, which marks blank addresses and unused slots alike.
const QString& kFree = msg::kFreeAddress;

// A number field; text that is no number counts as -1.
qint64 numberOf(const QString& text) {
    // Whole-number parse of the trimmed text: " 300 " gives 300, while "", "abc" and "12a" give
    // -1, which every range check here then refuses.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// Refusal with only text, caption and field set, the remaining members at their defaults.
Refusal focusOn(const QString& text, const QString& caption, const char* field) {
    return Refusal{text, caption, QString::fromLatin1(field)};
}

// Same as focusOn but with Refusal's fourth member set to true.
Refusal clearing(const QString& text, const QString& caption, const char* field) {
    return Refusal{text, caption, QString::fromLatin1(field), true};
}

// No field to point at: the caption is always the warning caption and both flags are false.
Refusal plain(const QString& text) {
    return Refusal{text, msg::kWarning, {}, false, false};
}

const QString kInvalidWins = QStringLiteral("Please input valid Wins.");
const QString kInvalidDns = QStringLiteral("Please input valid DNS.");
const QString kInvalidMask = QStringLiteral("Please input valid SubMask.");

// Works on the edit in place: once the lease passes, blank mask, gateway, WINS and DNS become
// kFree and stay so in the caller's result, even if a later check refuses.
Check checkDynamic(DynamicEdit& e) {
    const QString rangeText = msg::numberBetween(1, 255);
    const QString leaseText = msg::numberBetween(60, 31536000);
    if (e.start.isEmpty())
        return focusOn(msg::kInvalidIpAddressLower, msg::kWarning, "Ed_IPAF");
    if (e.range.isEmpty())
        return focusOn(rangeText, msg::kWarning, "Ed_PoolRan");
    // The pool-cover checks run on the raw start and range text, before the range is known to be a
    // number in 1-255.
    if (inPool(e.systemAddress, e.start, e.range))
        return plain(QStringLiteral("Reject: The DHCP dynamic IP pool will cover system IP."));
    for (const QString& address : e.staticAddresses)
        if (inPool(address, e.start, e.range))
            return plain(QStringLiteral("Reject: The DHCP dynamic IP pool will cover Static IP."));
    const qint64 n = numberOf(e.range);
    // E.g. range "0" gives 0 and "x" gives -1, both refused; "255" passes.
    if (n < 1 || n > 255)
        return clearing(rangeText, msg::kError, "Ed_PoolRan");
    if (e.lease.isEmpty())
        return focusOn(leaseText, msg::kWarning, "Ed_Lease");
    const qint64 lease = numberOf(e.lease);
    if (lease < 60 || lease > 31536000)
        return clearing(leaseText, msg::kError, "Ed_Lease");
    for (QString* field : {&e.mask, &e.gateway, &e.wins, &e.dns})
        if (field->isEmpty())
            *field = kFree;
    if (!isHostAddress(e.start))
        return clearing(msg::kInvalidIpAddressLower, msg::kWaring, "Ed_IPAF");
    // Gateway and mask are required: a blank one, filled with kFree above, is refused here, while
    // blank WINS and DNS pass as kFree.
    if (!isHostAddress(e.gateway) || e.gateway == kFree)
        return clearing(msg::kInvalidGateway, msg::kWaring, "Ed_Gateway");
    if (!isHostAddress(e.wins) && e.wins != kFree)
        return clearing(kInvalidWins, msg::kWaring, "Ed_Wins");
    if (!isHostAddress(e.dns) && e.dns != kFree)
        return clearing(kInvalidDns, msg::kWaring, "Ed_DNS");
    if (!isSubnetMask(e.mask) || e.mask == kFree)
        return clearing(kInvalidMask, msg::kWaring, "Ed_SubMask");
    // Compared after trimming, so a start typed with surrounding spaces still matches the managed
    // address.
    if (e.start.trimmed() == e.managedAddress)
        return Refusal{QStringLiteral("Reject:DHCPS dynamic IP pool will cover system IP"),
                       msg::kWaring, QStringLiteral("Ed_IPAF"), true, false};
    return std::nullopt;
}

} // namespace

DynamicApply applyDynamic(DynamicEdit edit) {
    DynamicApply out;
    // writePool mirrors serverOn even when a refusal is set, so callers must test refusal before
    // writing the pool.
    out.writePool = edit.serverOn;
    // With the server off only its function is written: nothing of the pool is checked.
    if (edit.serverOn)
        out.refusal = checkDynamic(edit);
    // Moved only after checkDynamic, so the result carries the fills it made.
    out.edit = std::move(edit);
    return out;
}

Slot emptySlot() {
    // Every address field kFree, MAC kFreeMac, no domain and status "OFF".
    return Slot{kFree, kFreeMac, kFree, kFree, kFree, kFree, {}, QStringLiteral("OFF")};
}

Slot withBlanksFilled(Slot slot) {
    for (QString* field : {&slot.mask, &slot.gateway, &slot.wins, &slot.dns})
        if (field->isEmpty())
            *field = kFree;
    return slot;
}

std::optional<int> freeSlot(const QStringList& slotAddresses) {
    const qsizetype row = slotAddresses.indexOf(kFree);
    return row < 0 ? std::nullopt : std::optional<int>(static_cast<int>(row));
}

Refusal poolFull() {
    return plain(QStringLiteral("The static pool is full!"));
}

Check checkSlotFields(const SlotEdit& edit, const QStringList& slotAddresses) {
    const Slot& s = edit.slot;
    // Slot numbers are 1-based, so row i is slot i + 1 and the edited slot's own row is skipped;
    // an address of kFree never counts as taken.
    for (qsizetype i = 0; i < slotAddresses.size(); ++i)
        if (slotAddresses[i] == s.ip && i + 1 != edit.index && s.ip != kFree)
            return plain(QStringLiteral("Reject: The IP has already existed. "));
    // Blank fields are skipped here, so unlike the dynamic tab a static entry may leave mask and
    // gateway blank; a given mask or gateway of kFree is refused.
    if (!s.mask.isEmpty() && (!isSubnetMask(s.mask) || s.mask == kFree))
        return clearing(kInvalidMask, msg::kWaring, "Ed_SubMask");
    if (!s.gateway.isEmpty() && (!isHostAddress(s.gateway) || s.gateway == kFree))
        return clearing(msg::kInvalidGateway, msg::kWaring, "Ed_Gatway");
    if (!s.wins.isEmpty() && s.wins != kFree && !isHostAddress(s.wins))
        return clearing(kInvalidWins, msg::kWaring, "Ed_Wins");
    if (!s.dns.isEmpty() && s.dns != kFree && !isHostAddress(s.dns))
        return clearing(kInvalidDns, msg::kWaring, "Ed_DNS");
    if (!isHostAddress(s.ip))
        return clearing(msg::kInvalidIpAddressLower, msg::kWaring, "Ed_AsgIP");
    return std::nullopt;
}

bool probeNeeded(const SlotEdit& edit) {
    // An Add always probes; a change probes only when its address differs from the one it started
    // with.
    return edit.add || edit.slot.ip != edit.oldIp;
}

Refusal slotAddressInUse() {
    return focusOn(QStringLiteral("Reject: The IP already has been used."), msg::kWarning,
                   "Ed_AsgIP");
}

Check checkSlotPlace(const SlotEdit& edit, const QString& poolStart, const QString& poolRange,
                     const QString& systemAddress) {
    const Slot& s = edit.slot;
    // A MAC shorter than 12 characters, or still the free MAC, is refused.
    if (s.mac.size() < 12 || s.mac == kFreeMac)
        return plain(QStringLiteral("Please input valid MAC."));
    if (inPool(s.ip, poolStart, poolRange))
        return plain(QStringLiteral("Reject: The IP has already existed in IP Dynamic pool."));
    if (s.ip == systemAddress)
        return plain(QStringLiteral("Reject: The IP is the system IP."));
    return std::nullopt;
}

SlotWrite slotWrite(const SlotEdit& edit, const QStringList& slotMacs, int chosenRow) {
    SlotWrite out;
    int same = -1;
    // same is the first row whose MAC matches; the scan stops there, and same stays -1 when none
    // does.
    for (qsizetype i = 0; i < slotMacs.size() && same < 0; ++i)
        if (macMatches(slotMacs[i], edit.slot.mac))
            same = static_cast<int>(i);
    if (edit.add) {
        // An entry whose MAC already has a slot replaces that slot.
        out.row = same < 0 ? chosenRow : same;
        // Only a replaced row is cleared first. E.g. an Add whose MAC sits in row 4, with
        // chosenRow 2, writes row 4 and clears it; with no match it writes row 2 as is.
        out.clearFirst = same >= 0;
        return out;
    }
    // A change that keeps the address but carries a different MAC is refused, and row stays -1.
    if (edit.slot.ip == edit.oldIp && !macMatches(edit.oldMac, edit.slot.mac)) {
        out.refusal =
            plain(QStringLiteral("Reject: DHCPS static IP already exists in static DHCP server!"));
        return out;
    }
    // Any accepted change clears its row first, whether it lands on the MAC's row or on chosenRow.
    out.row = same < 0 ? chosenRow : same;
    out.clearFirst = true;
    return out;
}

Countdown afterDelete() {
    // Fields are text, ticks before reboot, seconds, and whether a restart is sent; after a
    // deletion one is.
    return Countdown{QStringLiteral("Waiting for listing data..."), 22, 20, true};
}

Countdown afterSlotWrite() {
    return Countdown{QStringLiteral("But the device isn't restarting."), 22, 15, false};
}

} // namespace rules::dhcp
