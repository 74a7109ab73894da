/*
 * Decides what the encryption page offers, and what an Apply checks and writes. apply runs the
 * server check for WPA-Enterprise and the group-key check for either WPA class, then, by class,
 * sets which columns of the security, pass-phrase and security-server lists are sent. For the
 * other classes with encryption on, checkKeys converts and checks the keys and adds each unmasked
 * key's column to the security sends. Each check stops at its first refusal, and apply returns the
 * edit as far as the checks changed it.
 */
#include "rules/encrypt.h"

#include "rules/address_checks.h"
#include "rules/messages.h"
#include "rules/wep_keys.h"

namespace rules::encrypt {

namespace te = tables::encrypt;

namespace {
// Group-key interval bounds, inclusive, followed by the pass-phrase length bounds in characters.
constexpr qint64 kIntervalMin = 300;
constexpr qint64 kIntervalMax = 9999999;
constexpr int kPassPhraseMin = 8;
constexpr int kPassPhraseMax = 63;
// Bridges see only the first three authentications, the ones without WPA.
constexpr int kBridgeAuthentications = 3;
} // namespace

QStringList authentications(bool accessPoint) {
    // The list order is the Authentication enum's order, which authenticationClass relies on.
    static const QStringList kAll = {QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                                     QStringLiteral("Open System / Shared Key"),
                                     QStringLiteral("WPA-Personal"),
                                     QStringLiteral("WPA-Enterprise")};
    // E.g. false gives Open System, Shared Key and Open System / Shared Key.
    return accessPoint ? kAll : kAll.mid(0, kBridgeAuthentications);
}

int authenticationClass(const QString& text) {
    // Looks up the full five-entry list, so a WPA text maps to its class even for a bridge;
    // unknown text gives kOpenSystem.
    const int i = authentications(true).indexOf(text);
    return i < 0 ? kOpenSystem : i;
}

Check offered(const QString& authentication, const QString& apMode) {
    // Only the exact text "Access Point" selects the five-entry list; the refusal names both the
    // authentication and the mode.
    if (authentications(apMode == u"Access Point").contains(authentication))
        return std::nullopt;
    return Refusal{msg::selectionMissing(QStringLiteral("Authentication")) +
                       QStringLiteral(" (\"%1\" is not among its choices in the \"%2\" mode.)")
                           .arg(authentication, apMode),
                   msg::kError, QStringLiteral("CB_SecAutha")};
}

bool encryptionForced(int authClass) {
    // True for classes 1, 3 and 4.
    return authClass == kSharedKey || authClass >= kWpaPersonal;
}

bool encryptionChoosable(int authClass) {
    return authClass == kOpenSystem || authClass == kOpenOrShared;
}

QString keyField(int key, bool hex) {
    // key is 0-based: key 2 gives "Ed_Key3a" in HEX and "Ed_Key3t" in ASCII.
    return QStringLiteral("Ed_Key%1").arg(key + 1) + (hex ? u'a' : u't');
}

namespace {

Check checkServer(const Edit& e) {
    // The DNS address is checked only where shown and not the free address; a host address shorter
    // than seven characters is refused after the form check.
    if (e.dnsShown && e.dnsAddress != msg::kFreeAddress) {
        if (!isHostAddress(e.dnsAddress))
            return Refusal{QStringLiteral("Please input valid IP Address"), msg::kWaring,
                           QStringLiteral("Ed_DNSIP"), true};
        if (e.dnsAddress.size() < 7)
            return Refusal{QStringLiteral("Please input valid IP."), msg::kError,
                           QStringLiteral("Ed_DNSIP"), false, false};
    }
    // The RADIUS server's address is always checked; the port is checked only for being given, not
    // for its range.
    if (!isHostAddress(e.radiusServer))
        return Refusal{QStringLiteral("The Radius server's IP is illegal."), msg::kError,
                       QStringLiteral("Ed_RadiusSrv2")};
    if (e.radiusPort.isEmpty())
        return Refusal{msg::numberBetween(1, 65535), msg::kError, QStringLiteral("Ed_RadiusPort")};
    return std::nullopt;
}

Check checkGroupKeyInterval(const Edit& e) {
    // toLongLong yields 0 for text that is no number, so such text falls below 300 and is refused.
    const qint64 interval = e.groupKeyInterval.toLongLong();
    if (interval < kIntervalMin || interval > kIntervalMax)
        return Refusal{msg::numberBetween(kIntervalMin, kIntervalMax), msg::kError,
                       QStringLiteral("Ed_GKUIa"), true};
    return std::nullopt;
}

// The keys' lengths, then ASCII keys as digits, then the digits; each key not masked is sent.
Check checkKeys(Edit& e, qv::VarSelection& sends) {
    // Lengths are checked on the fields of the chosen type, for all four keys, before anything is
    // converted.
    const auto& typed = e.hex ? e.hexKeys : e.asciiKeys;
    for (int k = 0; k < te::kKeys; ++k)
        if (typed[size_t(k)].size() != wepKeyLength(e.keyType, e.keySize))
            return Refusal{wepKeyLengthMessage(k, e.keyType, e.keySize), msg::kWarning,
                           keyField(k, e.hex), false, false};
    // A character beyond one byte has no two-digit code; the message box has no caption.
    const Refusal notHex{msg::kHexDigits, QString(), {}, true, false};
    if (!e.hex) {
        for (int k = 0; k < te::kKeys; ++k) {
            // In ASCII mode each unmasked key's digits overwrite its HEX field, so the digit check
            // below covers both modes.
            QString& ascii = e.asciiKeys[size_t(k)];
            if (isMaskedKey(ascii))
                continue;
            const std::optional<QString> digits = asciiToHex(ascii);
            if (!digits) {
                Refusal r = notHex;
                r.field = keyField(k, false);
                return r;
            }
            e.hexKeys[size_t(k)] = *digits;
        }
    }
    for (int k = 0; k < te::kKeys; ++k) {
        const QString& key = e.hexKeys[size_t(k)];
        if (isMaskedKey(key))
            continue;
        if (!isHexText(key)) {
            Refusal r = notHex;
            r.field = keyField(k, true);
            return r;
        }
        // Each key that passes adds its own column, kFirstKey plus its 0-based number; a refusal
        // on a later key leaves the earlier ones added.
        sends.add(te::kFirstKey + k);
    }
    return std::nullopt;
}

} // namespace

Apply apply(Edit edit) {
    Apply out;
    const int authClass = edit.authentication;
    // done captures out and edit by reference and moves edit into out, so each return path goes
    // through it once, after all changes to edit.
    const auto done = [&](Check refusal) {
        out.refusal = std::move(refusal);
        out.edit = std::move(edit);
        return out;
    };
    if (authClass == kWpaEnterprise)
        if (Check r = checkServer(edit))
            return done(std::move(r));
    // Only WPA has a group key: a WEP device may hold no interval at all.
    if (authClass >= kWpaPersonal)
        if (Check r = checkGroupKeyInterval(edit))
            return done(std::move(r));
    switch (authClass) {
    case kWpaPersonal:
        // A kept pass phrase skips the length check and is left out of the sends below.
        if (!edit.passPhraseKept &&
            (edit.passPhrase.size() < kPassPhraseMin || edit.passPhrase.size() > kPassPhraseMax))
            return done(
                Refusal{QStringLiteral("The length of 802.11g PassPhrase is between 8 and 63."),
                        msg::kError, QStringLiteral("Ed_PassPha"), false, false});
        out.securitySends = qv::VarSelection{te::kAuthentication};
        out.passPhraseWritten = true;
        out.passPhraseSends =
            edit.passPhraseKept
                ? qv::VarSelection{te::kCipher, te::kGroupKeyInterval}
                : qv::VarSelection{te::kPassPhrase, te::kCipher, te::kGroupKeyInterval};
        break;
    case kWpaEnterprise:
        out.securitySends = qv::VarSelection{te::kAuthentication};
        out.passPhraseWritten = true;
        out.passPhraseSends = qv::VarSelection{te::kCipher, te::kGroupKeyInterval};
        out.serverWritten = true;
        // The DNS fields go only where the page shows them.
        out.serverSends =
            edit.dnsShown ? qv::VarSelection::all()
                          : qv::VarSelection{te::kRadiusServer, te::kRadiusPort, te::kRadiusSecret};
        break;
    default:
        // Open System, Shared Key and Open System / Shared Key: the keys are checked only with
        // encryption on.
        out.securitySends = qv::VarSelection{te::kAuthentication, te::kEncryption, te::kValidKey};
        if (edit.encryption)
            if (Check r = checkKeys(edit, out.securitySends))
                return done(std::move(r));
        break;
    }
    return done(std::nullopt);
}

QString status(bool written) {
    return written ? msg::kSettingSuccess : QStringLiteral("Setting error!");
}

} // namespace rules::encrypt
