/*
 * Checks the Multi-SSID page's three guest rows and decides, per guest, which variables to write.
 * apply runs the checks in a fixed order and stops at the first refusal. Only then does it build
 * each guest's VarSelection, from the guest's on, encryption and key results. checkKey fills
 * Apply::keys as a side effect, and a guest's key variable is sent only when that slot holds a
 * value. The conflict checks are public, so a page can run them for one guest on its own.
 */
#include "rules/multi_ssid.h"

#include "rules/messages.h"
#include "rules/wep_keys.h"

namespace rules::multi_ssid {

using namespace tables::multi_ssid;

namespace {

// Control names are 1-based: guest 0's SSID field is "GuestSSIDEdit1".
QString field(const char* name, int g) {
    return QString::fromLatin1(name) + QString::number(g + 1);
}

Refusal warning(const QString& text, const QString& field) {
    return Refusal{text, msg::kWarning, field};
}

// Every guest's SSID, enabled or not: the device keeps them all.
Check checkSsids(const Edit& e) {
    for (int g = 0; g < kGuests; ++g) {
        const QString& ssid = e.guests[size_t(g)].ssid;
        const QString edit = field("GuestSSIDEdit", g);
        // A size of 33 or more is refused, so 32 is the most. Length is tested before emptiness
        // and before the leading blank.
        if (ssid.size() >= 33)
            return warning(
                QStringLiteral("The Max Length of Guest SSID%1's SSID is 32.!").arg(g + 1), edit);
        if (ssid.isEmpty())
            return warning(QStringLiteral("Please Input SSID in Guest SSID%1.").arg(g + 1), edit);
        if (ssid.startsWith(QLatin1Char(' ')))
            return Refusal{
                QStringLiteral("The first character can't be blank in Guest SSID%1.").arg(g + 1),
                msg::kError, edit};
    }
    return std::nullopt;
}

Check checkGroupIds(const Edit& e) {
    // Only emptiness is tested here: the master first, then the guests in order.
    if (e.masterGroupId.isEmpty())
        return warning(
            QStringLiteral("The 11g master SSID's ID is invalid.The range of ID is 1 to 4095."),
            QStringLiteral("GroupIDBox"));
    for (int g = 0; g < kGuests; ++g)
        if (e.guests[size_t(g)].groupId.isEmpty())
            return warning(QStringLiteral("The 11g guest SSID%1's ID is invalid.The range of ID "
                                          "is 1 to 4095.")
                               .arg(g + 1),
                           field("GuestGroupID", g));
    return std::nullopt;
}

// The key of guest g as the device keeps it, nothing for a masked key (the device's own).
Check checkKey(const Guest& guest, int g, std::optional<QString>& hex) {
    // keySize is clamped to 0..2 before the lookup, so 5 is taken as 2 and -1 as 0.
    const int type = guest.asciiKey ? 1 : 0;
    const int needed = wepKeyLength(type, std::clamp(guest.keySize, 0, 2));
    if (guest.key.size() != needed) {
        const QString verb =
            guest.asciiKey && needed == 16 ? QStringLiteral("Lengh") : QStringLiteral("Length");
        return warning(QStringLiteral("The %1 of Guest SSID%2's key in IEEE802.11g must be %3!")
                           .arg(verb)
                           .arg(g + 1)
                           .arg(needed),
                       field("GuestKeyvalueEdit", g));
    }
    // A masked key passes with hex left empty, so apply never sends kGuestKey for it.
    if (isMaskedKey(guest.key))
        return std::nullopt;
    const std::optional<QString> digits =
        guest.asciiKey ? asciiToHex(guest.key) : std::optional(guest.key);
    if (!digits || !isHexText(*digits))
        return Refusal{msg::kHexDigits, QString(), field("GuestKeyvalueEdit", g), true};
    // hex is set only once every test has passed.
    hex = digits;
    return std::nullopt;
}

} // namespace

bool masterLocksGuestSecurity(const QString& masterAuth, bool masterEncrypted) {
    // The WPA test does not depend on encryption. For example, a master auth of "WPA-PSK" with
    // encryption off still locks.
    return (masterEncrypted && masterAuth == QLatin1String("Open System / Shared Key")) ||
           masterAuth.startsWith(QLatin1String("WPA"));
}

Check keyIndexConflict(const Edit& e, int g) {
    const Guest& guest = e.guests[size_t(g)];
    // A disabled key-index field never conflicts.
    if (!guest.keyIndexEnabled)
        return std::nullopt;
    const QString name = QStringLiteral("The 11g Guest SSID%1's key index is same as ").arg(g + 1);
    // Said, the focus left where it is.
    const auto conflict = [g](const QString& text) {
        return Refusal{text, msg::kWarning, field("GuestKey", g), false, false};
    };
    // The master's index counts only while the master is encrypted. Among the other guests, the
    // lowest-numbered enabled match is reported.
    if (e.masterEncrypted && guest.keyIndex == e.masterKeyIndex)
        return conflict(name + QStringLiteral("master SSID"));
    for (int o = 0; o < kGuests; ++o) {
        const Guest& other = e.guests[size_t(o)];
        if (o != g && other.keyIndexEnabled && other.keyIndex == guest.keyIndex)
            return conflict(name + QStringLiteral("Guest SSID%1").arg(o + 1));
    }
    return std::nullopt;
}

Check ssidConflict(const Edit& e, int g) {
    const Guest& guest = e.guests[size_t(g)];
    if (!guest.ssidEnabled)
        return std::nullopt;
    const QString name = QStringLiteral("The 11g Guest SSID%1's SSID is same as ").arg(g + 1);
    // The SSIDs are compared as exact text, and the master's counts only while the master is
    // encrypted.
    if (e.masterEncrypted && guest.ssid == e.masterSsid)
        return warning(name + QStringLiteral("master SSID"), field("GuestSSIDEdit", g));
    for (int o = 0; o < kGuests; ++o) {
        const Guest& other = e.guests[size_t(o)];
        if (o != g && other.ssidEnabled && other.ssid == guest.ssid)
            return warning(name + QStringLiteral("SSID%1's SSID").arg(o + 1),
                           field("GuestSSIDEdit", g));
    }
    return std::nullopt;
}

Apply apply(const Edit& e) {
    Apply out;
    // Returns out as built so far, with the refusal set.
    const auto refused = [&out](Check refusal) {
        out.refusal = std::move(refusal);
        return out;
    };
    if (Check r = checkSsids(e))
        return refused(r);
    if (Check r = checkGroupIds(e))
        return refused(r);
    // Every guest's key index is checked before any SSID conflict. With guests 1 and 2 clashing,
    // guest 1 is reported.
    for (int g = 0; g < kGuests; ++g)
        if (Check r = keyIndexConflict(e, g))
            return refused(r);
    for (int g = 0; g < kGuests; ++g)
        if (Check r = ssidConflict(e, g))
            return refused(r);
    // Keys last: a refused key ends Apply before anything is written.
    for (int g = 0; g < kGuests; ++g)
        if (e.guests[size_t(g)].keyEnabled)
            if (Check r = checkKey(e.guests[size_t(g)], g, out.keys[size_t(g)]))
                return refused(r);

    // The master's name and security are the wireless page's: only its VLAN group goes.
    bool anyGuest = false;
    for (int g = 0; g < kGuests; ++g) {
        const Guest& guest = e.guests[size_t(g)];
        qv::VarSelection& sends = out.guestSends[size_t(g)];
        // Every guest sends its state, and its VLAN tag while VLAN is on, even when the guest is
        // off.
        sends = qv::VarSelection{kGuestState};
        if (e.vlanOn)
            sends.add(kGuestVlanTag);
        // A guest that is off sends nothing more.
        if (!guest.on)
            continue;
        anyGuest = true;
        sends.add(kGuestSsid).add(kGuestEncryption);
        // An unencrypted guest sends its SSID and encryption only.
        if (!guest.encrypted)
            continue;
        sends.add(kGuestAuth).add(kGuestKeyIndexValue);
        if (out.keys[size_t(g)])
            sends.add(kGuestKey);
    }
    // For example, VLAN off with all three guests off leaves radioMode false, so the radio mode is
    // not written.
    out.radioMode = e.vlanOn || anyGuest;
    out.masterTag = e.vlanOn;
    return out;
}

} // namespace rules::multi_ssid
