#pragma once
// kw9100-settings apply: puts a device's settings from an export (edited or not, whole or in
// part). It plans first: the device is read as export reads it, each page section of the file
// is laid over the device's values and run through the page's own rules; any refusal ends the
// run before the first write. Then the writes go out page by page, the device saves (or
// restarts, as the pages would), and is read again to verify. A refused or unanswered write
// rolls back: discard where the device saves on command, else the values read before written
// back in reverse order.
#include "settings/settings_file.h"

#include <QString>
#include <QTextStream>

namespace settings {

struct ApplyOptions {
    bool dryRun = false;
    bool skipMissing = false;     // a section the device does not have is left out
    bool allowDisconnect = false; // a change that cuts this host off goes ahead
    bool quiet = false;
    QString backup; // not empty: the device's export before the run is written there
};

// A refusal of the plan: the text names the page, the section and the setting.
class Refused : public Failure {
public:
    using Failure::Failure;
};

// Runs the apply; the plan and the outcome go to `out`, progress to `err`. Returns the exit
// status: dry run 0 nothing would change, 1 something would; apply 0 every setting of `file`
// reads as it says, 1 otherwise. Raises Refused (exit 2), Unreachable, FormatError.
int applySettings(const Export& file, const QString& address, const ApplyOptions& options,
                  QTextStream& out, QTextStream& err);

} // namespace settings
