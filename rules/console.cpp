/*
 * Derives the protocol a console page shows from the device's two states, and expands a chosen
 * protocol into its ordered writes.
 */
#include "rules/console.h"

namespace rules::console {

Protocol shownProtocol(bool telnetOn, bool sshOn) {
    return !telnetOn && sshOn ? kSsh : kTelnet;
}

std::vector<Stage> stages(Protocol chosen) {
    const Stage off{kDisable, kDisable};
    switch (chosen) {
    case kTelnet:
        return {off, {kEnable, kDisable}};
    case kSsh:
        return {off, {kDisable, kEnable}};
    case kNone:
        break;
    }
    // kNone, and any value outside the enum, yields only the all-off stage.
    return {off};
}

} // namespace rules::console
