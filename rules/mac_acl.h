#pragma once
// "Advanced \ Wireless MAC ACL": the access control, and the station list in fixed slots (a free
// slot reads "000000000000"). An Apply refuses an access control that shows no choice, writes it,
// then, unless the filter is off or no address is entered, checks the address (twelve characters,
// not all zeros, hex digits, not listed already) and writes it into the first free slot; the list
// is read again once the slot is written. Without an address, the restart count-down follows
// unless save-and-activate is supported. Delete writes "000000000000" into the address's slot and
// counts down the same way once the device took it.
#include "rules/refusal.h"

#include <QString>
#include <QStringList>

namespace rules::mac_acl {

inline const QString kFilterOff = QStringLiteral("Disable");
inline constexpr int kMacLength = 12;

// The access control's check: it must show a value of its list (CB_FilterCtrl).
Check checkFilter(bool filterChosen);

// Whether an Apply adds the entered address (Ed_MacAdd) after writing the access control.
bool adds(const QString& filter, const QString& address);

// Adding `address`: the slot row written, or the refusal. `slotMacs` is the slots' MAC column in
// row order.
struct SlotAdd {
    Check refusal;
    int row = -1;
};
SlotAdd addSlot(const QString& address, const QStringList& slotMacs);

// The slot holding `mac` (the free text finds the first free slot), or -1.
int findSlot(const QStringList& slotMacs, const QString& mac);

} // namespace rules::mac_acl
