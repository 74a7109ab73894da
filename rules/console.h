#pragma once
// The console (Telnet or SSH, or none) as the miscellaneous and administrator pages write it: each
// protocol "Enable" or "Disable", the Telnet list (with the idle time-out) written before the SSH
// list. A protocol chosen is written in two stages, both protocols off first, then the chosen one
// on; no protocol is one stage, both off.
#include <QString>
#include <vector>

namespace rules::console {

inline const QString kEnable = QStringLiteral("Enable");
inline const QString kDisable = QStringLiteral("Disable");

enum Protocol { kNone, kTelnet, kSsh };

// The protocol a page shows for the device's states: Telnet when it is on, SSH when only SSH
// is on, Telnet (unchecked console) when neither is.
Protocol shownProtocol(bool telnetOn, bool sshOn);

// One console write: the two protocols' states.
struct Stage {
    QString telnet;
    QString ssh;

    bool operator==(const Stage&) const = default;
};
// The stages in the order written.
std::vector<Stage> stages(Protocol chosen);

} // namespace rules::console
