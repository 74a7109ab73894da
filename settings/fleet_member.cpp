/*
 * Carries a fleet member's switches to it on standard input and carries back how its apply ended,
 * as one tagged line at the end of its standard output. memberSwitchesText and memberSwitches are
 * the two sides of the first: one switch a line. memberEndLine writes the end mark, the
 * space-separated words and then a tab and the cause; memberOutput finds the last such line and
 * splits it from what the apply printed before it. The two pairs must agree on kEndMark, on
 * kOutcomeWords and on the four flag and kind words.
 */
#include "settings/fleet_member.h"

#include <array>
#include <utility>

namespace settings {
namespace {

// Begins the end line; nothing the one-device apply prints begins so.
constexpr QLatin1StringView kEndMark("#kw9100-settings-member-end ");

using End = ApplyOutcome::End;

// The words of the end line, outcomes first.
const std::array<std::pair<End, QLatin1StringView>, 7> kOutcomeWords{{
    {End::Unchanged, QLatin1StringView("unchanged")},
    {End::WouldChange, QLatin1StringView("would-change")},
    {End::Verified, QLatin1StringView("verified")},
    {End::Elsewhere, QLatin1StringView("elsewhere")},
    {End::Unverified, QLatin1StringView("unverified")},
    {End::RolledBack, QLatin1StringView("rolled-back")},
    {End::Interrupted, QLatin1StringView("interrupted")},
}};
// "restored" and "written" are flags that follow an outcome word; "refused" and "failed" stand
// alone in the outcome word's place.
constexpr QLatin1StringView kRestored("restored");
constexpr QLatin1StringView kWritten("written");
constexpr QLatin1StringView kRefused("refused");
constexpr QLatin1StringView kFailed("failed");

} // namespace

QByteArray memberSwitchesText(const QStringList& switches) {
    QByteArray text;
    for (const QString& s : switches)
        text += s.toUtf8() + '\n';
    return text;
}

QStringList memberSwitches(const QByteArray& text) {
    QStringList switches;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            switches.append(QString::fromUtf8(line.trimmed()));
    // The address switch is matched case-insensitively, so "/i…" is accepted too.
    if (switches.isEmpty() ||
        !switches.first().startsWith(QLatin1String("/I"), Qt::CaseInsensitive))
        throw FormatError(QStringLiteral("no device (/IADDRESS) on standard input"));
    return switches;
}

// Verified with restored set and the cause "ok" gives "\n#kw9100-settings-member-end verified
// restored\tok\n".
QString memberEndLine(const MemberEnd& end) {
    QString words;
    switch (end.kind) {
    case MemberEnd::Kind::Outcome:
        for (const auto& [e, word] : kOutcomeWords)
            if (e == end.outcome.end)
                words = word;
        if (end.outcome.restored)
            words += QStringLiteral(" ") + kRestored;
        if (end.outcome.written)
            words += QStringLiteral(" ") + kWritten;
        break;
    case MemberEnd::Kind::Refused:
        words = kRefused;
        break;
    case MemberEnd::Kind::Failed:
        words = kFailed;
        break;
    }
    // The fleet's summary gives each device a line.
    QString cause = end.kind == MemberEnd::Kind::Outcome ? end.outcome.cause : end.cause;
    // Newlines in the cause become spaces so that the end line stays a single line, which
    // memberOutput needs.
    cause.replace(u'\n', u' ');
    // On a line of its own whatever the apply printed last.
    return QStringLiteral("\n") + kEndMark + words + u'\t' + cause + u'\n';
}

MemberOutput memberOutput(const QString& output) {
    // The mark is searched with its leading newline, and from the end, so only a mark that begins
    // a line counts, and the last one wins.
    const qsizetype at = output.lastIndexOf(QStringLiteral("\n") + kEndMark);
    if (at < 0)
        return {output, std::nullopt};
    // Skips the newline and the mark, which leaves the words, the tab and the cause.
    QString line = output.mid(at + 1 + kEndMark.size());
    if (line.endsWith(u'\n'))
        line.chop(1);
    const qsizetype tab = line.indexOf(u'\t');
    // Without a tab, left(-1) keeps the whole line, so the words still parse and the cause is
    // empty.
    const QStringList words = line.left(tab).split(u' ', Qt::SkipEmptyParts);
    const QString cause = tab < 0 ? QString() : line.mid(tab + 1);
    MemberEnd end;
    const QString kind = words.value(0);
    if (kind == kRefused || kind == kFailed) {
        end.kind = kind == kRefused ? MemberEnd::Kind::Refused : MemberEnd::Kind::Failed;
        end.cause = cause;
        // left(at) also drops the newline that memberEndLine put before the mark, so text is just
        // what the apply printed.
        return {output.left(at), end};
    }
    for (const auto& [e, word] : kOutcomeWords)
        if (kind == word) {
            end.kind = MemberEnd::Kind::Outcome;
            end.outcome =
                ApplyOutcome{e, cause, words.contains(kRestored), words.contains(kWritten)};
            return {output.left(at), end};
        }
    return {output, std::nullopt}; // a line this program never writes
}

} // namespace settings
