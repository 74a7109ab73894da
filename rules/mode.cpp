/*
 * Checks and shapes the mode page's edit. apply first refuses a repeated address. It then fills
 * the empty fields the mode writes with kNoAddress and requires twelve characters in each. Its
 * result carries the edit so changed, the refusal, a status line and the variables to send. shown
 * undoes the fill for display, so shown(apply(e).edit) shows the operator's empty fields again.
 */
#include "rules/mode.h"

#include "rules/messages.h"

namespace rules::mode {

namespace tm_ = tables::mode;

QString addressField(int i) {
    return QStringLiteral("Ed_ReMAddra%1").arg(i);
}

// Access point writes none, point-to-point writes field 0 only, and point-to-multipoint writes
// every field.
std::optional<int> writableAddresses(int mode) {
    switch (mode) {
    case kAccessPoint:
        return 0;
    case kPtpBridge:
        return 1;
    case kPtmpBridge:
        return tm_::kRemoteMacs;
    default:
        return std::nullopt;
    }
}

Edit shown(Edit edit) {
    // This is the inverse of apply's fill: stored "000000000000" entries show as empty.
    for (QString& address : edit.addresses)
        if (address == kNoAddress)
            address.clear();
    return edit;
}

namespace {

Check repeatedAddress(const Edit& edit) {
    // From the last field back, against every field before it; case counts, empty never repeats.
    for (int i = tm_::kRemoteMacs - 1; i >= 1; --i) {
        const QString& text = edit.addresses[i];
        if (text.isEmpty())
            continue;
        for (int j = 0; j < i; ++j)
            if (edit.addresses[j] == text)
                return Refusal{QStringLiteral("Exsit same MAC address."), msg::kWarning,
                               addressField(i)};
    }
    return std::nullopt;
}

} // namespace

Apply apply(Edit edit) {
    Apply out;
    // The mode variable is always sent. The addresses are added only after every check passes.
    out.sends = qv::VarSelection{tm_::kApMode};
    out.refusal = repeatedAddress(edit);
    if (out.refusal) {
        out.edit = std::move(edit);
        return out;
    }
    // A mode outside the list writes no address, so only the mode goes.
    const int written = writableAddresses(edit.mode).value_or(0);
    // The fill comes before the length check, so an empty field passes as "000000000000".
    for (int i = 0; i < written; ++i)
        if (edit.addresses[i].isEmpty())
            edit.addresses[i] = kNoAddress;
    for (int i = 0; i < written; ++i) {
        if (edit.addresses[i].size() == kMacDigits)
            continue;
        out.status = msg::k11gSettingError;
        // No field takes the focus; only the first field's bad text is not kept, and only
        // with several addresses.
        if (edit.mode == kPtpBridge)
            out.refusal =
                Refusal{QStringLiteral("The length is 12 in IEEE802.11g Root AP MAC Address."),
                        msg::kError, addressField(0), false, false};
        else
            out.refusal = Refusal{QStringLiteral("The length is 12 in IEEE802.11g MAC address."),
                                  msg::kError, addressField(i), i == 0, false};
        out.sends = qv::VarSelection{tm_::kApMode};
        out.edit = std::move(edit);
        return out;
    }
    // Adds the address variables starting at kRemoteMac1, one for each written field.
    out.sends.addRange(tm_::kRemoteMac1, written);
    // The returned edit holds the kNoAddress fill-ins.
    out.edit = std::move(edit);
    return out;
}

} // namespace rules::mode
