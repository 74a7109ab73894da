/*
 * Converts WEP keys between the hexadecimal digits a device keeps and the characters an ASCII key
 * shows. It also checks a key's text against the length its type and size require. digit reads one
 * hexadecimal character for hexToAscii. wepKeyLength supplies the number used in
 * wepKeyLengthMessage.
 */
#include "rules/wep_keys.h"

#include <algorithm>

namespace rules {

namespace {
int digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // Any character that is not a hexadecimal digit reads as 0.
    return 0;
}
} // namespace

bool isMaskedKey(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('*'); });
}

QString hexToAscii(const QString& hex) {
    QString out;
    // The bound i + 1 < size stops before an odd last character. For example, "41422" gives "AB"
    // and drops the final "2".
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        out.append(QChar(digit(hex[i]) * 16 + digit(hex[i + 1])));
    return out;
}

std::optional<QString> asciiToHex(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        // Each code is padded to exactly two lower-case digits, so "A\n" gives "410a". Codes up to
        // 0xFF never need a third digit.
        out.append(QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
    }
    return out;
}

bool isHexText(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

int wepKeyLength(int type, int size) {
    // Rows are the type (HEX, ASCII) and columns the size. For example, wepKeyLength(1, 1) gives
    // 13.
    static constexpr int kLengths[2][3] = {{10, 26, 32}, {5, 13, 16}};
    if (type < 0 || type > 1 || size < 0 || size > 2)
        return 0;
    return kLengths[type][size];
}

QString wepKeyLengthMessage(int key, int type, int size) {
    static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th"};
    // Only ASCII with size 2 spells the word as "Lengh". The key index is clamped to 0-3, so any
    // index picks one of the four ordinals.
    const bool misspelt = type == 1 && size == 2;
    return QStringLiteral("The %1 of the %2 key in IEEE802.11g must be %3!")
        .arg(misspelt ? QStringLiteral("Lengh") : QStringLiteral("Length"),
             QLatin1String(kOrdinals[std::clamp(key, 0, 3)]))
        .arg(wepKeyLength(type, size));
}

} // namespace rules
