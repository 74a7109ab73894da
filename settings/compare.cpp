/*
 * Compares two exports and prints the differences. The first call to isVolatile builds, from the
 * page tables, a set of names for each page class. A name goes in if it comes from a live table,
 * if it is one of the identity or clock names, or if its syntax counts or keeps time. compare
 * pairs sections by path and lines by name, keeping the first export's order with the second's
 * extras appended. It keeps only pairs that sameSetting finds unequal, and differencesText writes
 * each kept pair as a minus side and a plus side.
 */
#include "settings/compare.h"

#include "tables/page_tables.h"

#include <QHash>
#include <QSet>
#include <span>

namespace settings {
namespace {

namespace tpt = tables::page_tables;

// Tables of what the device sees or counts rather than what it is told.
const std::span<const QvSNMPVarDef> kLiveTables[] = {
    tables::wireless::kSurveyTable,
    tables::rogue_ap::kRogueTable,
    tables::dhcp::kDynamicLeases,
    tables::dhcp::kStaticLeases,
    tables::client_info::kClientTableShown,
    tables::client_info::kWdsTable,
    tables::device_info::kLoad,
    tables::ethernet::kCounters,
    tables::statistics::kCounters,
};
// The device's own identity and clock.
const char* const kLiveNames[] = {"hIPAddress", "IP Address", "MAC Address", "timeOfDay"};

bool liveSyntax(int syntax) {
    switch (syntax) {
    case QvSyntax::counter:
    case QvSyntax::counter64:
    case QvSyntax::timeticks:
    case QvSyntax::datetime:
    case QvSyntax::bcdatetime:
        return true;
    default:
        return false;
    }
}

// page class -> names of its volatile variables
QHash<QString, QSet<QString>> volatileNames() {
    QHash<QString, QSet<QString>> names;
    for (const tpt::PageReads& page : tpt::kPages) {
        QSet<QString>& set = names[QString::fromLatin1(page.page)];
        for (const tpt::PageTable& table : page.tables) {
            bool live = false;
            for (const auto& t : kLiveTables)
                live = live || (t.data() == table.vars.data() && t.size() == table.vars.size());
            for (const QvSNMPVarDef& def : table.vars) {
                // A null OID ends the descriptor array, so no variable after it is checked or
                // collected.
                if (def.oid == nullptr)
                    break;
                bool named = false;
                for (const char* n : kLiveNames)
                    named = named || qstrcmp(n, def.name) == 0;
                if (live || named || liveSyntax(def.syntax))
                    set.insert(QString::fromUtf8(def.name));
            }
        }
    }
    return names;
}

QString baseName(const QString& name) {
    const qsizetype open = name.indexOf(u'[');
    // Only a bracket after the first character, with a closing bracket at the end, is stripped:
    // "adRate[3]" gives "adRate", while "[3]" and "a[3" stay whole.
    return open > 0 && name.endsWith(u']') ? name.left(open) : name;
}

// Two lines hold the same setting: the same value, or neither answered (the reason a device
// gave for not answering is no setting of it).
bool sameSetting(const std::optional<Line>& a, const std::optional<Line>& b) {
    // A line missing from both exports matches; missing from only one, it differs.
    if (!a || !b)
        return !a && !b;
    // Two unanswered lines match whatever their failure texts, so a changed reason alone is never
    // reported.
    if (!a->answered() || !b->answered())
        return !a->answered() && !b->answered();
    return a->value == b->value;
}

QString sideText(QChar sign, const Line& line) {
    if (line.answered())
        return sign + line.name + QStringLiteral(" = ") + line.value + u'\n';
    return QStringLiteral("# ") + sign + line.name + QStringLiteral(" not answered (") +
           line.failure + QStringLiteral(")\n");
}

} // namespace

bool isVolatile(const QString& page, const QString& name) {
    // The map is built once, on first use, and shared by later calls; a page class absent from it
    // gives an empty set, so none of its names is volatile.
    static const QHash<QString, QSet<QString>> names = volatileNames();
    return names.value(page).contains(baseName(name));
}

std::vector<PageDifferences> compare(const Export& first, const Export& second,
                                     bool includeVolatile) {
    // Pages by path in the first export's order, then those only the second has.
    QStringList paths;
    QHash<QString, const Section*> a;
    QHash<QString, const Section*> b;
    for (const Section& s : first.sections) {
        paths.append(s.path);
        a.insert(s.path, &s);
    }
    for (const Section& s : second.sections) {
        if (!a.contains(s.path))
            paths.append(s.path);
        b.insert(s.path, &s);
    }
    std::vector<PageDifferences> result;
    for (const QString& path : paths) {
        const Section* sa = a.value(path);
        const Section* sb = b.value(path);
        // Every path came from one of the two exports, so at least one of the two sections is
        // non-null here.
        const QString page = sa ? sa->page : sb->page;
        QStringList names;
        QHash<QString, Line> va;
        QHash<QString, Line> vb;
        if (sa)
            for (const Line& l : sa->lines) {
                names.append(l.name);
                va.insert(l.name, l);
            }
        if (sb)
            for (const Line& l : sb->lines) {
                if (!va.contains(l.name))
                    names.append(l.name);
                vb.insert(l.name, l);
            }
        PageDifferences changes{path, {}};
        for (const QString& name : names) {
            // When both exports have the path, volatility is judged by the first export's page
            // class.
            if (!includeVolatile && isVolatile(page, name))
                continue;
            const auto x = va.constFind(name);
            const auto y = vb.constFind(name);
            Difference d{name, {}, {}};
            if (x != va.constEnd())
                d.first = *x;
            if (y != vb.constEnd())
                d.second = *y;
            if (!sameSetting(d.first, d.second))
                changes.differences.push_back(std::move(d));
        }
        // A page left with no differences, for instance because all of them were volatile, adds no
        // entry at all.
        if (!changes.differences.empty())
            result.push_back(std::move(changes));
    }
    return result;
}

QString differencesText(const std::vector<PageDifferences>& differences) {
    QString out;
    for (const PageDifferences& page : differences) {
        out += u'[' + page.path + QStringLiteral("]\n");
        for (const Difference& d : page.differences) {
            // Example: a setting the second export lacks prints only its minus side, "-ssid = a",
            // under its page's header.
            if (d.first)
                out += sideText(u'-', *d.first);
            if (d.second)
                out += sideText(u'+', *d.second);
        }
    }
    return out;
}

} // namespace settings
