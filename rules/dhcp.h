#pragma once
// "Advanced \ DHCP Server": the dynamic pool's checks and the static slots' checks and row
// operations.
//
// Dynamic tab, with the server on, in this order: start and range given, the pool covering
// neither the device's address nor a static entry, the range (1-255) and the lease
// (60-31536000), then (blank mask, gateway, WINS and DNS read as "0.0.0.0" from here on) the
// start, gateway, WINS, DNS and mask, and last the start being the managed device's own address.
// It writes the server function, then the pool when the server is on; the restart count-down
// follows unless save-and-activate is supported.
//
// A static entry (the "Static Pool Settings" dialog): another slot holding the address, the
// mask, gateway, WINS and DNS given, the address; then, for a new address, the network (an echo
// probe); then the MAC, the dynamic pool and the device's address. The table has fixed slots: an
// entry is written into a slot row (a free one, or the one whose MAC it carries, emptied first).
#include "rules/refusal.h"
#include "tables/dhcp.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace rules::dhcp {

// What the dynamic tab gives, with what the checks compare it with.
struct DynamicEdit {
    bool serverOn = false;       // CB_Fuction1 on "Enable"
    QString start;               // Ed_IPAF
    QString range;               // Ed_PoolRan
    QString mask;                // Ed_SubMask
    QString gateway;             // Ed_Gateway
    QString wins;                // Ed_Wins
    QString dns;                 // Ed_DNS
    QString lease;               // Ed_Lease
    QString systemAddress;       // the device's LAN address as read (Ed_ext)
    QStringList staticAddresses; // the addresses of the static entries shown
    QString managedAddress;      // the address the module manages the device at
};

struct DynamicApply {
    DynamicEdit edit;       // after the checks: blank addresses "0.0.0.0" once that step ran
    Check refusal;          // the first refusal, if any
    bool writePool = false; // after the server function (which is always written)
};
DynamicApply applyDynamic(DynamicEdit edit);

// One slot of the static table, as the dialog shows it.
struct Slot {
    QString ip;      // Ed_AsgIP
    QString mac;     // Ed_AsgMac
    QString mask;    // Ed_SubMask
    QString gateway; // Ed_Gatway
    QString wins;    // Ed_Wins
    QString dns;     // Ed_DNS
    QString domain;  // Ed_DomNa
    QString status;  // CB_Stat ("OFF", "ON")

    bool operator==(const Slot&) const = default;
};
// What a free (or deleted) slot holds.
Slot emptySlot();
// Blank mask, gateway, WINS and DNS as "0.0.0.0": what an entry is written with.
Slot withBlanksFilled(Slot slot);

// The row Add fills: the first whose address is "0.0.0.0".
std::optional<int> freeSlot(const QStringList& slotAddresses);
Refusal poolFull();

// What the dialog gives.
struct SlotEdit {
    Slot slot;
    int index = 0;    // the slot's number (LA_Index, 1-based)
    bool add = false; // adding (Ed_OldIP enabled) or changing an entry
    QString oldIp;    // the entry's address and MAC when the change began
    QString oldMac;
};
// Steps 1-6: the other slots (`slotAddresses`, in row order), then the fields.
Check checkSlotFields(const SlotEdit& edit, const QStringList& slotAddresses);
// Step 7 runs the echo probe for a new address only.
bool probeNeeded(const SlotEdit& edit);
Refusal slotAddressInUse();
// Steps 8-10: the MAC, the dynamic pool as entered on the dynamic tab, the device's address.
Check checkSlotPlace(const SlotEdit& edit, const QString& poolStart, const QString& poolRange,
                     const QString& systemAddress);

// Which row an entry is written to, and how.
struct SlotWrite {
    Check refusal;           // a change of the MAC alone: the entry is put back as it was
    int row = -1;            // the row of the slot table written
    bool clearFirst = false; // the row is emptied by a SET of its own before the entry goes
};
// `chosenRow` is the row Add or Set selected; `slotMacs` the MAC column in row order.
SlotWrite slotWrite(const SlotEdit& edit, const QStringList& slotMacs, int chosenRow);

// The count-downs: after a deletion (unless save-and-activate is supported) and after an
// entry's writes (always, without a restart command).
struct Countdown {
    QString text{};
    int ticksBeforeReboot = 0;
    int seconds = 0;
    bool sendReboot = true;
};
Countdown afterDelete();
Countdown afterSlotWrite();

} // namespace rules::dhcp
