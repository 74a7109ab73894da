/*
 * Turns an Export into a line-oriented text and back, and reads and writes such files. toText
 * writes the title, the four header lines from kHeader, then for each section a bracketed path, a
 * page line and one line per variable. fromText reverses this, keeping a pointer to the last
 * section opened so later lines land in it, and throws FormatError with the 1-based line number.
 * readExportFile adds the file path to any error, and writeTextFile writes through QSaveFile.
 */
#include "settings/settings_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace settings {
namespace {

constexpr char kTitle[] = "# kw9100-settings export";
constexpr char kPagePrefix[] = "# page: ";
constexpr char kNotAnswered[] = "# not answered: ";
constexpr char kAssign[] = " = ";

// A value on one line: backslash, line feed and carriage return escaped.
QString escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// Reverses escaped: "\\n" gives a line feed, "\\r" a carriage return, and any other escaped
// character stands for itself, so "\\\\" gives one backslash. A backslash at the very end is kept
// as it is.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

// One table drives both writing and reading the header, so a field added here is both written and
// parsed.
struct HeaderKey {
    const char* prefix;
    QString Export::*field;
};
const HeaderKey kHeader[] = {
    {"# address: ", &Export::address},
    {"# model: ", &Export::model},
    {"# firmware: ", &Export::firmware},
    {"# time: ", &Export::time},
};

} // namespace

QString toText(const Export& data) {
    QString out = QLatin1String(kTitle) + u'\n';
    for (const HeaderKey& key : kHeader)
        out += QLatin1String(key.prefix) + escaped(data.*key.field) + u'\n';
    for (const Section& section : data.sections) {
        out += QStringLiteral("\n[%1]\n").arg(section.path);
        out += QLatin1String(kPagePrefix) + section.page + u'\n';
        for (const Line& line : section.lines) {
            if (line.answered())
                out += line.name + QLatin1String(kAssign) + escaped(line.value) + u'\n';
            else
                out += QLatin1String(kNotAnswered) + line.name + QStringLiteral(" (") +
                       escaped(line.failure) + QStringLiteral(")\n");
        }
    }
    return out;
}

Export fromText(const QString& text) {
    // Carriage returns are chopped so CRLF files read the same. The empty piece left after the
    // final newline is dropped.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != QLatin1String(kTitle))
        throw FormatError(QStringLiteral("line 1: not a kw9100-settings export"));
    Export data;
    Section* section = nullptr;
    // Starts after the title line; n + 1 is the line number shown in errors.
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const auto fail = [&](const char* what) {
            return FormatError(QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(what)));
        };
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            data.sections.push_back({line.mid(1, line.size() - 2), {}, {}});
            section = &data.sections.back();
            continue;
        }
        // Before the first section only header keys and '#' comments are accepted; a repeated key
        // keeps the last value.
        if (section == nullptr) {
            bool known = false;
            for (const HeaderKey& key : kHeader) {
                if (line.startsWith(QLatin1String(key.prefix))) {
                    data.*key.field = unescaped(line.mid(qsizetype(qstrlen(key.prefix))));
                    known = true;
                }
            }
            if (!known && !line.startsWith(u'#'))
                throw fail("a setting before the first page");
            continue;
        }
        if (line.startsWith(QLatin1String(kPagePrefix))) {
            section->page = line.mid(qsizetype(qstrlen(kPagePrefix)));
        } else if (line.startsWith(QLatin1String(kNotAnswered))) {
            const QString rest = line.mid(qsizetype(qstrlen(kNotAnswered)));
            // The name is the text before the last " (" and the reason lies between it and the
            // closing ')'. Example: "adXR (No such name)" has size 19 and open 4, giving the name
            // "adXR" and mid(6, 12) "No such name".
            const qsizetype open = rest.lastIndexOf(QStringLiteral(" ("));
            if (open < 0 || !rest.endsWith(u')'))
                throw fail("a comment on an unanswered variable without its reason");
            section->lines.push_back({rest.left(open),
                                      {},
                                      unescaped(rest.mid(open + 2, rest.size() - open - 3)),
                                      int(n + 1)});
        } else if (!line.startsWith(u'#')) {
            // The first " = " separates name and value, so a value may itself contain " = ". at ==
            // 0 means an empty name and is rejected like a missing separator.
            const qsizetype at = line.indexOf(QLatin1String(kAssign));
            if (at <= 0)
                throw fail("neither a setting nor a comment");
            section->lines.push_back({line.left(at),
                                      unescaped(line.mid(at + qsizetype(qstrlen(kAssign)))),
                                      {},
                                      int(n + 1)});
        }
    }
    return data;
}

Export readExportFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    try {
        // The file is decoded as UTF-8, and a parse error is thrown again with the path in front.
        return fromText(QString::fromUtf8(file.readAll()));
    } catch (const FormatError& e) {
        throw FormatError(path + QStringLiteral(": ") + e.text());
    }
}

void writeTextFile(const QString& path, const QString& text) {
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves the
    // old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw FormatError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace settings
