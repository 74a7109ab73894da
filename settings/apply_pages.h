#pragma once
// What applying a page's section means, page by page: the page's own rules (rules/) run over the
// device's values with the file's lines over them, giving the page's refusal, its questions and
// its writes in its order. A page without such rules here cannot be applied and is refused by
// name; nothing of it is ever written by guesswork.
#include "rules/capabilities.h"
#include "rules/refusal.h"
#include "settings/device_reader.h"

#include <map>
#include <optional>
#include <QString>
#include <vector>

namespace settings {

// One variable a page writes, with the text it sends and the one the device had.
struct PageWrite {
    PageScalar var;
    QString value;
    QString before;
    int exchange = 0; // the page's SETs in order: writes of one exchange go in one SET
};

// What a page would do with the values it is given.
struct PagePlan {
    std::optional<rules::Refusal> refusal;
    QString refusedSetting; // the setting the refusal concerns, as the file names it
    std::vector<rules::Question> questions; // asked, and answered as the file asks: go ahead
    std::vector<PageWrite> writes;          // one SET, in this order
    bool restart = false;                   // the page restarts the device after writing
    // Not empty: the writes cut this host off the device (its address, mask, gateway or
    // address mode); where and how the device answers afterwards.
    QString disconnects;
    QString disconnectSetting; // the setting that does it
};

// The page's settings by name: the device's values with the file's over them.
using PageValues = std::map<QString, QString>;

struct PageInput {
    const std::vector<PageScalar>& scalars;
    const PageValues& before; // as read from the device
    const PageValues& wanted; // with the file's lines over them
    const rules::Capabilities& caps;
    const QString& page; // the page class
};

// A command (restart, factory reset, transfers, save, discard, survey refresh): never written
// from a file, whatever it says.
bool isCommand(const QvSNMPVarDef& def);

// The rules of a page class, or none when apply cannot handle that page yet.
using PageRules = PagePlan (*)(const PageInput&);
PageRules pageRules(const QString& page);

} // namespace settings
