/*
 * Makes the Administrator Settings page's decisions as functions over what the operator entered
 * and what the device holds. check walks the page's order and returns at the first refusal, and
 * addRange finds the table row that a new range is written to. The other functions build a
 * message, a written address or a console write plan. Nothing here reads or writes the device;
 * callers pass in the stored password and the table rows and act on the result.
 */
#include "rules/admin2.h"

#include "rules/address_checks.h"
#include "rules/address_pool.h"
#include "rules/messages.h"
#include "tables/misc.h"

namespace rules::admin2 {

namespace {

const QString kInvalidRange = QStringLiteral("Invalid IP address range for Administrator!");

// A missing list choice: the message names the caption, and the refusal carries the field's name.
Refusal noChoice(const char* caption, const char* field) {
    return Refusal{msg::selectionMissing(QString::fromLatin1(caption)), msg::kError,
                   QString::fromLatin1(field)};
}

} // namespace

Check check(const Edit& edit, const QString& storedPassword) {
    if (edit.vidShown) {
        if (edit.vidOn && (!edit.mssidOn || !edit.vlanOn))
            return Refusal{QStringLiteral("Please enable Multi-SSID and VLAN first!"),
                           msg::kWarning, QStringLiteral("CheckBox_VID"), true, false};
        // Only 0..4095: no sign, no other text.
        bool isNumber = false;
        const int vid = edit.vid.toInt(&isNumber);
        // toInt accepts a leading plus sign, so without the startsWith test "+5" would pass as 5.
        if (!isNumber || vid < 0 || vid > kMaxVid || edit.vid.startsWith(u'+'))
            return Refusal{QStringLiteral("Please input a number between 0 and 4095.!"),
                           msg::kWarning, QStringLiteral("Ed_VID"), true};
    }
    // Choices that would be written must show a value of their list.
    if (edit.protocol != console::kNone && !edit.timeoutChosen)
        return noChoice("Timeout", "CB_Timeout");
    if (edit.wlanShown && !edit.wlanChosen)
        return noChoice("Administrate AP with WLAN", "CB_WLAN");
    if (edit.pingShown && !edit.pingChosen)
        return noChoice("Ping Control", "CB_Ping");
    if (edit.trapsShown && !edit.trapChosen)
        return noChoice("Trap Status", "RG_TrapStatus");
    // Both fields may not be empty together, but either may be empty alone; a filled field must be
    // a host address.
    if (edit.singleLimits) {
        if (edit.manager1.isEmpty() && edit.manager2.isEmpty())
            return Refusal{QStringLiteral("You at least must input one IP address!"), msg::kWarning,
                           QStringLiteral("Ed_IP1")};
        for (const auto& [text, field] :
             {std::pair{edit.manager1, "Ed_IP1"}, std::pair{edit.manager2, "Ed_IP2"}})
            if (!text.isEmpty() && !isHostAddress(text))
                return Refusal{QStringLiteral("Invalid IP address!"), msg::kWarning,
                               QString::fromLatin1(field)};
    }
    // Every setting of the page guards management access: the current password proves the
    // right to change any of them, not only the login.
    return login::check(edit.login, storedPassword);
}

std::optional<Refusal> emptyRangeList(bool rangesSupported, bool limitOn, int rangesShown) {
    // Only when ranges are supported, the limit is on and no range is shown is there a message;
    // every other combination gives nullopt.
    if (!rangesSupported || !limitOn || rangesShown > 0)
        return std::nullopt;
    return Refusal{QStringLiteral("The IP Range List is empty.\nThe Limit Administrator IP "
                                  "function will be disabled!!"),
                   msg::kWarning};
}

QString managerAddress(const QString& field) {
    return field.isEmpty() ? msg::kFreeAddress : field;
}

ConsoleWrite consoleWrite(console::Protocol protocol) {
    const bool none = protocol == console::kNone;
    // With no protocol, the Telnet list sends only its state and no stage runs before the login;
    // with Telnet or SSH, it sends every variable and the first stage goes early.
    return ConsoleWrite{
        console::stages(protocol),
        none ? qv::VarSelection{tables::misc::kTelnetState} : qv::VarSelection::all(), !none};
}

RangeAdd addRange(const QString& from, const QString& to, int rangesShown,
                  const std::vector<std::pair<QString, QString>>& rows) {
    RangeAdd out;
    // The full-list test comes before any address test, so even valid text is refused here;
    // clearBoth tells the caller to empty both fields.
    if (rangesShown >= kMaxRanges) {
        out.refusal = Refusal{QStringLiteral("Maximum number of IP Range List is 4!!"),
                              msg::kWaring,
                              {},
                              false,
                              false};
        out.clearBoth = true;
        return out;
    }
    for (const auto& [text, field] : {std::pair{from, "Ed_FromIP"}, std::pair{to, "Ed_ToIP"}})
        if (!isHostAddress(text)) {
            out.refusal = Refusal{msg::kInvalidIpAddressLower, msg::kWaring,
                                  QString::fromLatin1(field), true};
            return out;
        }
    const quint32 newFrom = dottedNumber(from);
    const quint32 newTo = dottedNumber(to);
    const Refusal badRange{kInvalidRange, msg::kWarning, QStringLiteral("Ed_FromIP")};
    // Both ends passed isHostAddress, so dottedNumber gives their exact values for this order
    // test.
    if (newTo < newFrom) {
        out.refusal = badRange;
        return out;
    }
    // Every used row is compared, not only those before the first free one.
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& [rowFrom, rowTo] = rows[size_t(i)];
        // The first free row becomes the target; later free rows are skipped.
        if (rowFrom == msg::kFreeAddress && rowTo == msg::kFreeAddress) {
            if (out.row < 0)
                out.row = i;
            continue;
        }
        const quint32 low = dottedNumber(rowFrom);
        const quint32 high = dottedNumber(rowTo);
        const auto inside = [&](quint32 a) { return a >= low && a <= high; };
        if (inside(newFrom) || inside(newTo)) {
            out.refusal = badRange;
            // The row is reset so that a refused add never names a row to write, even when a free
            // row was already found.
            out.row = -1;
            return out;
        }
    }
    // There is no overlap, but there is no free row either: every table row is in use.
    if (out.row < 0)
        out.refusal = Refusal{QStringLiteral("There is no free row for another IP range."),
                              msg::kWarning,
                              {},
                              false,
                              false};
    return out;
}

Refusal rangeGone() {
    return Refusal{QStringLiteral("The selected IP range is no longer on the device."),
                   msg::kWarning,
                   {},
                   false,
                   false};
}

} // namespace rules::admin2
