#pragma once
// Reads a device's settings as its pages show them: the capability flags first, as the main
// window reads them, then every readable variable of every page its menus offer, less the
// commands and triggers. The scalars of a page go out together (several to a GET); each table is
// walked, several rows to a GETBULK over SNMPv2c and SNMPv3, a row to a GET-NEXT over SNMPv1 or
// for a device that refuses GETBULK: the text is the same either way. Only reads are sent.
//
// The read is a coroutine on the request engine's asynchronous steps, one exchange outstanding
// at a time, so that a program can read many devices side by side on one thread; readDevice()
// runs one to its end.
#include "settings/settings_file.h"
#include "settings/task.h"
#include "snmplib/exchange.h"

#include "rules/capabilities.h"
#include "snmplib/varlist.h"

#include <functional>
#include <optional>
#include <QString>

namespace settings {

// The device never answered, or refused the credentials: the library's text of the failure.
class Unreachable : public Failure {
public:
    using Failure::Failure;
};

struct ReadProgress {
    // Called before each page is read with its menu path.
    std::function<void(const QString& path)> page;
    // Pages (by menu path) to read; none given: every page the device has.
    std::function<bool(const QString& path)> wanted;
    // Called once the capability flags have been read.
    std::function<void(const rules::Capabilities&)> capabilities;
};

struct ReadOptions {
    bool bulk = true; // GETBULK for tables where the version has it
    ReadProgress progress;
};

// Reads the device of `target` into `data`. `addressText`: the address as given, for the header.
// Raises Unreachable.
Task readDeviceTask(qv::Target target, QString addressText, ReadOptions options, Export& data);

// readDeviceTask run to its end (the event loop turns meanwhile). Raises Unreachable.
Export readDevice(const qv::Target& target, const QString& addressText,
                  const ReadOptions& options = {});

// A scalar variable of a page as an export names it ("adPtPRemoteAPMACAddress[3]" for repeated
// names) with the OID of its instance.
struct PageScalar {
    QvSNMPVarDef def;
    QString oid;
    QString name;
};
// Every readable scalar of the page class, in the order an export lists them.
std::vector<PageScalar> pageScalars(const QString& page);
// A table cell of the page as an export names it ("adRateTableRate[3]", the column and the
// instance's arcs) with the OID of that cell; none when the page has no such column.
std::optional<PageScalar> pageCell(const QString& page, const QString& name);

// A variable whose value is a secret (keys, pass phrases, passwords, RADIUS secrets): written as
// kSecret. So is every value the device masks (asterisks only).
bool isSecretName(const QString& name, int syntax);

} // namespace settings
