#pragma once
// A fleet: the devices of an inventory read side by side on this thread. Each device has its own
// session parameters (the module's defaults, its device file and its line's switches); each read
// is a coroutine with a few exchanges outstanding (device_reader.h), at most `jobs` devices at a
// time, so a fleet of any size holds `jobs` sessions (and sockets) open at once.
//
// Inventory: one device a line, its address and, where needed, the host's switches for it:
//
//   # the first floor
//   10.0.0.5
//   10.0.0.6 /Rpublic /v1
//   ap-hall /v3 /nadmin /l3
//
// "#" begins a comment (a whole line, or after blanks); blanks separate the words, so no switch
// value holds one. The device file "<address>.cfg" is read as the module reads it, before each
// switch.
#include "settings/device_reader.h"
#include "snmplib/exchange.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace settings {

struct InventoryLine {
    int number = 0; // in the file, from 1
    QString address;
    QStringList switches;
};

// Raises FormatError (the file's name and line) for a file that cannot be read or a line whose
// first word is not an address.
std::vector<InventoryLine> readInventory(const QString& path);

struct FleetDevice {
    QString address;
    qv::Target target;
};

// The device's session parameters: `defaults` (the module's, as a fresh session has them), then
// the line's address and switches with its device file from `deviceFileDir`, pass phrases made
// into keys. Raises app::StartupError for a switch or device-file value that cannot be used.
FleetDevice fleetDevice(const InventoryLine& line, const qv::Target& defaults,
                        const QString& deviceFileDir);

// The end of one device's read: its settings, or the library's text of why there are none.
struct DeviceOutcome {
    std::optional<Export> settings;
    QString failure;
    bool read() const { return settings.has_value(); }
};

struct FleetCount {
    int done = 0; // read
    int failed = 0;
    int left = 0; // not ended yet
};

struct FleetOptions {
    int jobs = 32;    // devices read at once
    bool bulk = true; // see ReadOptions
    // After each device's end, in the order devices end.
    std::function<void(const FleetCount&)> progress;
};

// Reads every device; `ended` gets each device's index and outcome as it ends (the outcome is
// not kept: a fleet's settings are never all in memory at once).
void readFleet(const std::vector<FleetDevice>& devices, const FleetOptions& options,
               const std::function<void(size_t index, DeviceOutcome outcome)>& ended);

} // namespace settings
