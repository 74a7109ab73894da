#pragma once
// One device of `apply --inventory`, applied by a process of its own: the fleet run starts this
// program as `kw9100-settings apply FILE --fleet-member [options]` per device, several at once.
//
// The member reads its device's switches (the "/I" address, then the inventory line's switches)
// one a line from standard input until it ends, so pass phrases never appear in its argument
// list, not even for the moment before a program can blank them there; an environment variable
// would be readable in /proc/PID/environ for the whole run and would reach any program the
// member starts. Its standard output is the one-device apply's (the plan, a rollback's outcome)
// followed by one last line that says how the apply ended, which the fleet run reads back.
#include "settings/apply.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace settings {

// The switches as a member reads them: one a line.
QByteArray memberSwitchesText(const QStringList& switches);
// Raises FormatError for text that holds no "/I" address first.
QStringList memberSwitches(const QByteArray& text);

// How one member's apply ended: an outcome, or a refusal of its plan, or a failure.
struct MemberEnd {
    enum class Kind { Outcome, Refused, Failed };
    Kind kind = Kind::Failed;
    ApplyOutcome outcome{}; // Kind::Outcome
    QString cause{};        // Refused, Failed: the text of the error
};

// The end of a member's standard output: a newline, the end line and its newline.
QString memberEndLine(const MemberEnd& end);

// A member's standard output parted into what the one-device apply printed and how it ended;
// no end line (the member was killed or could not start the apply): nullopt.
struct MemberOutput {
    QString text;
    std::optional<MemberEnd> end;
};
MemberOutput memberOutput(const QString& output);

} // namespace settings
