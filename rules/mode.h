#pragma once
// "Advanced \ Mode": the operating mode of radio 1 and the remote access points its bridge modes
// connect with. An Apply checks, in this order, that no address repeats (in every mode, the
// read-only fields too) and that each address the mode writes has twelve digits (an empty one
// standing for "no address"); the SET carries the mode and those addresses, and the restart
// count-down follows every accepted change.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/mode.h"

#include <array>
#include <optional>
#include <QString>

namespace rules::mode {

// The positions of the mode selector (-1: the device reported a mode outside the list).
enum Position { kNoMode = -1, kAccessPoint = 0, kPtpBridge = 1, kPtmpBridge = 2 };

// The device keeps "000000000000" for an entry without an address.
inline const QString kNoAddress = QStringLiteral("000000000000");
inline constexpr int kMacDigits = 12;

// What the operator gives: the mode's position and the eight address fields.
struct Edit {
    int mode = kNoMode;
    std::array<QString, tables::mode::kRemoteMacs> addresses;

    bool operator==(const Edit&) const = default;
};

// The address field i by its control's name ("Ed_ReMAddra0" ...).
QString addressField(int i);

// How many address fields, from the first, the mode lets the operator write; nullopt for a mode
// outside the list (the fields keep their state).
std::optional<int> writableAddresses(int mode);

// The fields as shown: "no address" entries empty.
Edit shown(Edit edit);

// An Apply's outcome.
struct Apply {
    Edit edit;              // the fields after the checks (empty entries the mode writes filled in)
    Check refusal;          // the first refusal, if any
    QString status;         // the status line after a refusal (empty: left as it is)
    qv::VarSelection sends; // of tables::mode::kModeList: the mode and the addresses written
};
Apply apply(Edit edit);

} // namespace rules::mode
