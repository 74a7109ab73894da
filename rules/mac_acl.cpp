/*
 * Checks the MAC ACL page's access control and the address it adds, and finds slots by MAC text.
 * addSlot leans on findSlot twice: once to reject a listed address and once to pick the first free
 * slot. It returns either a refusal or the row to overwrite.
 */
#include "rules/mac_acl.h"

#include "rules/mac_text.h"
#include "rules/messages.h"
#include "rules/wep_keys.h"

namespace rules::mac_acl {

namespace {
const QString kAddressField = QStringLiteral("Ed_MacAdd");
} // namespace

Check checkFilter(bool filterChosen) {
    // A missing choice is refused under the "Error" caption, with the focus on CB_FilterCtrl.
    if (filterChosen)
        return std::nullopt;
    return Refusal{msg::selectionMissing(QStringLiteral("Access Control")), msg::kError,
                   QStringLiteral("CB_FilterCtrl")};
}

bool adds(const QString& filter, const QString& address) {
    // The filter is compared with "Disable" exactly. Any other text, with a non-empty address,
    // adds.
    return filter != kFilterOff && !address.isEmpty();
}

int findSlot(const QStringList& slotMacs, const QString& mac) {
    // This is a case-insensitive scan through macMatches. An empty mac never matches, so it always
    // gives -1.
    for (int i = 0; i < slotMacs.size(); ++i)
        if (macMatches(slotMacs[i], mac))
            return i;
    return -1;
}

SlotAdd addSlot(const QString& address, const QStringList& slotMacs) {
    SlotAdd out;
    // The rules run in order: length, all zeros, hex digits, already listed, free slot. For
    // example, "001122aabbcc" against a stored "001122AABBCC" is refused as existing. On any
    // refusal, row stays -1.
    if (address.size() != kMacLength)
        out.refusal =
            Refusal{QStringLiteral("The length is 12 in MAC Address."), msg::kError, kAddressField};
    else if (address == kFreeMac)
        out.refusal = Refusal{QStringLiteral("Please input a valid MAC Address."), msg::kWarning,
                              kAddressField};
    // The device stores six bytes: anything but hex digits cannot be one.
    else if (!isHexText(address))
        out.refusal = Refusal{msg::kHexDigits, msg::kWarning, kAddressField};
    else if (findSlot(slotMacs, address) >= 0)
        out.refusal = Refusal{QStringLiteral("Reject: The MAC already exists "), msg::kWarning};
    else if ((out.row = findSlot(slotMacs, kFreeMac)) < 0)
        // A full list has no slot to overwrite.
        out.refusal = Refusal{QStringLiteral("The MAC address list is full."), msg::kWarning};
    return out;
}

} // namespace rules::mac_acl
