/*
 * Holds the performance page's rules as pure functions over the operator's choices (Lists) and the
 * facts the page does not choose (Fixes). settled applies the rules in a fixed order: preamble,
 * Super G, turbo data rate, data-rate control, list membership of the rate, open rate lists, then
 * WMM. Each step sees the earlier ones' results. The rate-state helpers index the twelve rates in
 * table order, with CCK first. check, checkOnExit and writes give the Apply's checks and its order
 * of SETs.
 */
#include "rules/performance.h"

#include "rules/messages.h"

#include <algorithm>

namespace rules::performance {

namespace {
// The OFDM rates 6, 12 and 24 Mb/s, which 802.11g alone keeps basic.
constexpr int kMandatoryOfdm[] = {4, 6, 8};
// The leading space makes "54" become "54 Mbps", and dataRateValue removes exactly these five
// characters again.
const QString kMbps = QStringLiteral(" Mbps");

// These are positions in the twelve-rate table order: 4, 6 and 8 are 6, 12 and 24 Mb/s.
bool mandatoryOfdm(int rate) {
    return std::ranges::find(kMandatoryOfdm, rate) != std::end(kMandatoryOfdm);
}
} // namespace

QStringList dataRates(const QString& bgMode) {
    static const QStringList kCck = {kAuto, "1 Mbps", "2 Mbps", "5.5 Mbps", "11 Mbps"};
    static const QStringList kAll = {kAuto,     "1 Mbps",  "2 Mbps",  "5.5 Mbps", "6 Mbps",
                                     "9 Mbps",  "11 Mbps", "12 Mbps", "18 Mbps",  "24 Mbps",
                                     "36 Mbps", "48 Mbps", "54 Mbps"};
    // Only "11b only" narrows the list. Every other mode, including an empty one, gets all twelve
    // rates plus "Auto".
    return bgMode == kOnly11b ? kCck : kAll;
}

QString dataRateItem(const QString& rate) {
    return rate == kAuto ? rate : rate + kMbps;
}

QString dataRateValue(const QString& item) {
    // "54 Mbps" gives "54" and "Auto" passes unchanged.
    return item.endsWith(QStringLiteral("Mbps")) ? item.chopped(5) : item;
}

bool bridgeMode(const QString& apMode) {
    return apMode == u"PtP Bridge" || apMode == u"PtMP Bridge" || apMode == u"PtP Without" ||
           apMode == u"P2MP Without";
}

int superGShown(int superG, const QString& bgMode) {
    // "11b only" forces position 2, whatever Super G was.
    return bgMode == kOnly11b ? kSuperGThird : superG;
}

bool turboChoosesRate(int turbo, int superG, bool superGOnAtOpening) {
    // With turbo modes the current Super G decides, and without them the state at opening does.
    return turbo != 0 ? superG != kSuperGThird : superGOnAtOpening;
}

bool turboStopsRateControl(int turbo, int superG) {
    return turbo != 0 && superG != kSuperGThird;
}

bool rateListsOpen(const QString& apMode, const QString& superGText) {
    return apMode == u"Access Point" && superGText.contains(kDisable);
}

QString listedRate(const QString& rate, const QString& bgMode) {
    // For example, "54" under "11b only" is not among the CCK items, so "Auto" is shown.
    return dataRates(bgMode).contains(dataRateItem(rate)) ? rate : kAuto;
}

Lists settled(Lists l, const Fixes& f) {
    const bool only11b = f.bgMode == kOnly11b;
    if (only11b && !l.preamble.isEmpty())
        l.preamble = kLongOnly;
    // Super G is adjusted only when the device has a Super G list. superGText is then empty for
    // position -1, which QStringList::value gives for an index out of range.
    if (!f.superGItems.isEmpty())
        l.superG = superGShown(l.superG, f.bgMode);
    const QString superGText = f.superGItems.value(l.superG);
    if (turboChoosesRate(f.turbo, l.superG, f.superGRead != kSuperGThird))
        l.dataRate = kAuto;
    if (!l.rateControl.isEmpty()) {
        const bool bridge = bridgeMode(f.apMode);
        // "Closed at opening" means stopped by turbo, or in a bridge mode with "11b only" read or
        // turbo with rogue support. In a bridge mode opensAgain is always false.
        const bool stoppedAtOpening = turboStopsRateControl(f.turbo, f.superGRead);
        const bool closedAtOpening =
            stoppedAtOpening ||
            (bridge && (f.bgModeRead == kOnly11b || (f.turbo != 0 && f.rogue != 0)));
        const bool opensAgain = !bridge && (!f.bgMode.isEmpty() || (f.turbo != 0 && f.rogue != 0));
        // The current turbo stop wins. For example, turbo 1 with Super G 0 disables the control
        // even if it was closed for another reason.
        if (turboStopsRateControl(f.turbo, l.superG))
            l.rateControl = kDisable;
        else if (closedAtOpening && !opensAgain)
            l.rateControl = stoppedAtOpening ? kDisable : f.rateControlRead;
    }
    // This runs after the turbo step, so a rate set to "Auto" there stays "Auto". An unlisted rate
    // also becomes "Auto".
    l.dataRate = listedRate(l.dataRate, f.bgMode);
    if (l.rateControl == kEnable && rateListsOpen(f.apMode, superGText))
        l.dataRate = kAuto;
    // Priority forces WMM on only on a device that has a WMM list.
    if (f.priority && !l.wmm.isEmpty())
        l.wmm = kEnable;
    return l;
}

bool ratesOpen(const Lists& l, const Fixes& f) {
    return l.rateControl == kEnable && rateListsOpen(f.apMode, f.superGItems.value(l.superG));
}

bool rateShown(int rate, const QString& bgMode) {
    // "11b only" shows indexes 0 to 3 only.
    return bgMode != kOnly11b || rate < kCckRates;
}

bool rateChoosable(int rate, const QString& bgMode) {
    // Among CCK rates only 5.5 and 11 Mb/s (indexes 2 and 3) are choosable, and only in "11b
    // only". OFDM rates are choosable except the mandatory three in "11g only".
    if (rate < kCckRates)
        return bgMode == kOnly11b && rate >= 2;
    return bgMode != kOnly11g || !mandatoryOfdm(rate);
}

// rates must hold at least kRates entries, because indexes up to 11 are written. A mode outside
// the three known texts leaves the states as given.
QStringList fixedRates(QStringList rates, bool fromTable, const QString& bgMode) {
    if (bgMode == kOnly11g) {
        for (int i = 0; i < kCckRates; ++i)
            rates[i] = kBasic;
        for (int i : kMandatoryOfdm)
            rates[i] = kBasic;
    } else if (bgMode == kOnly11b) {
        rates[0] = rates[1] = kBasic;
        if (fromTable) {
            for (int i = kCckRates; i < kRates; ++i)
                rates[i] = kEnable;
        } else {
            // For the lists, 5.5 and 11 Mb/s drop from Basic to Enable but keep any other state.
            for (int i : {2, 3})
                if (rates[i] == kBasic)
                    rates[i] = kEnable;
        }
    } else if (bgMode == kMixed) {
        for (int i = 0; i < kCckRates; ++i)
            rates[i] = kBasic;
    }
    return rates;
}

QStringList defaultRates(const QString& bgMode) {
    // In "11b only" only 1 and 2 Mb/s are basic and every other rate is enabled. Other modes add
    // 5.5 and 11 Mb/s, and "11g only" also makes 6, 12 and 24 basic.
    QStringList states(kRates, kEnable);
    states[0] = states[1] = kBasic;
    if (bgMode != kOnly11b) {
        states[2] = states[3] = kBasic;
        for (int i : kMandatoryOfdm)
            states[i] = bgMode == kOnly11g ? kBasic : kEnable;
    }
    return states;
}

Question resetQuestion() {
    return Question{QStringLiteral("It will Reset Date Settings to Default Status! Continue?"),
                    msg::kWarning};
}

std::optional<QString> superGNotice(bool newMultiSupport, bool multiSsidOn, int superGPosition,
                                    int rogue) {
    // The "Disable" position is 3 when rogue support is 0 and 2 otherwise. There is no notice at
    // that position, or without new multi support or multi-SSID on.
    const int disableAt = rogue == 0 ? 3 : 2;
    if (!newMultiSupport || !multiSsidOn || superGPosition == disableAt)
        return std::nullopt;
    return QStringLiteral("If AP Mode is not \"Access Point\" or Super G is not \"Disable\",\nThe "
                          "Multi-SSID should be set to \"Disabled\".");
}

QString fieldName(Field field) {
    switch (field) {
    case kBeacon:
        return QStringLiteral("Ed_BeInta");
    case kDtim:
        return QStringLiteral("Ed_DTIMa");
    case kFragment:
        return QStringLiteral("Ed_FragLena");
    case kRts:
        // kRts and any value outside the enum both fall through to the RTS field name.
        break;
    }
    return QStringLiteral("Ed_RTSa");
}

Range rangeOf(Field field) {
    switch (field) {
    case kBeacon:
        return {20, 1000, 4};
    case kDtim:
        return {1, 255, 3};
    case kFragment:
    case kRts:
        // Fragment and RTS share the range 256..2346, which is four digits long.
        break;
    }
    return {256, 2346, 4};
}

namespace {
// The field as a number; a text that is not one counts as `otherwise`.
int numberIn(const QString& text, int otherwise) {
    bool ok = false;
    // The text is trimmed before parsing. Empty, non-numeric or overflowing text fails toInt and
    // gives `otherwise`.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : otherwise;
}

bool within(int value, Range range) {
    return value >= range.low && value <= range.high;
}
} // namespace

Check check(const Edit& edit) {
    const std::pair<Field, const QString*> fields[] = {{kBeacon, &edit.beacon},
                                                       {kDtim, &edit.dtim},
                                                       {kFragment, &edit.fragment},
                                                       {kRts, &edit.rts}};
    for (const auto& [field, text] : fields) {
        const Range range = rangeOf(field);
        // Every low bound is at least 1, so a non-number counted as 0 is always refused. For
        // example, "abc" in DTIM gives the 1 to 255 message. The first failing field, in beacon,
        // DTIM, fragment, RTS order, is reported as an error.
        if (!within(numberIn(*text, 0), range))
            return Refusal{msg::numberBetween(range.low, range.high), msg::kError, fieldName(field),
                           true};
    }
    return std::nullopt;
}

Check checkOnExit(Field field, const QString& text) {
    const Range range = rangeOf(field);
    // The beacon's non-number becomes -1, and its empty text is refused explicitly. For other
    // fields, empty text becomes 0 and so falls out of range too. Only RTS sets the last flag.
    const int value = numberIn(text, field == kBeacon ? -1 : 0);
    if ((field == kBeacon && text.isEmpty()) || !within(value, range))
        return Refusal{msg::numberBetween(range.low, range.high), msg::kWarning, fieldName(field),
                       field == kRts};
    return std::nullopt;
}

std::vector<Step> writes(const Present& p) {
    // The rate rows are written only with rate control present and its table read. The radio list
    // is always written. For example, only xr present gives kRadio then kXr.
    const std::pair<Step, bool> order[] = {
        {Step::kRateControl, p.rateControl},
        {Step::kRates, p.rateControl && p.ratesRead},
        {Step::kBgMode, p.bgMode},
        {Step::kSuperG, p.superG},
        {Step::kRadio, true},
        {Step::kXr, p.xr},
        {Step::kGOnly, p.gOnly},
        {Step::kWmm, p.wmm},
        {Step::kPreamble, p.preamble},
        {Step::kAntenna, p.antenna},
        {Step::kSnooping, p.snooping},
    };
    std::vector<Step> steps;
    for (const auto& [step, when] : order)
        if (when)
            steps.push_back(step);
    return steps;
}

QString status(bool written) {
    return written ? msg::k11gSettingSuccess : msg::k11gSettingError;
}

} // namespace rules::performance
