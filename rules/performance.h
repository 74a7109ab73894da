#pragma once
// "Advanced \ Performance": the 802.11g radio's data rate, beacon interval, DTIM, fragment and
// RTS lengths, transmit power, radio wave, Super G, the optional settings a device answers for,
// and the data-rate control's per-rate states (disabled, enabled or basic). The b/g mode decides
// which rates exist and which stay basic. An Apply checks the four numbers in their order, each
// emptied when out of its range; then writes the rate control and each rate row, the b/g mode,
// Super G, the radio list and the optional settings, each in a SET of its own, in that order;
// without save-and-activate the restart count-down follows.
#include "rules/refusal.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace rules::performance {

// Rates in the order of the lists and of the device's table rows: the four CCK rates of 802.11b
// first, then the eight OFDM rates.
inline constexpr int kRates = 12;
inline constexpr int kCckRates = 4;

inline const QString kDisable = QStringLiteral("Disable");
inline const QString kEnable = QStringLiteral("Enable");
inline const QString kBasic = QStringLiteral("Basic");
inline const QString kAuto = QStringLiteral("Auto");
// The b/g modes by their texts.
inline const QString kOnly11g = QStringLiteral("11g only");
inline const QString kOnly11b = QStringLiteral("11b only");
inline const QString kMixed = QStringLiteral("Mixed");

// The data-rate choices of a b/g mode ("Auto", "1 Mbps" ...), an item for a rate as the device
// keeps it ("54" -> "54 Mbps", "Auto" stays) and back.
QStringList dataRates(const QString& bgMode);
QString dataRateItem(const QString& rate);
QString dataRateValue(const QString& item);

// The bridge modes, where the data-rate control is not the operator's.
bool bridgeMode(const QString& apMode);

// Super G's third entry: where 802.11b alone holds it, and where a device with turbo modes leaves
// the data rate to the operator.
inline constexpr int kSuperGThird = 2;
// The preamble 802.11b alone holds.
inline const QString kLongOnly = QStringLiteral("Long Only");
// Super G's position as the page shows it in the b/g mode.
int superGShown(int superG, const QString& bgMode);
// Whether a turbo mode chooses the data rate itself ("Auto"): with turbo modes, Super G anywhere
// but its third entry; without, Super G on when the page opened.
bool turboChoosesRate(int turbo, int superG, bool superGOnAtOpening);
// Whether the turbo mode also keeps the data-rate control off.
bool turboStopsRateControl(int turbo, int superG);
// Whether the data-rate control opens the rate lists (and so chooses the data rate itself): in
// the "Access Point" mode with Super G off.
bool rateListsOpen(const QString& apMode, const QString& superGText);
// The data rate the list shows for a rate the device keeps: "Auto" when the b/g mode's list does
// not have it.
QString listedRate(const QString& rate, const QString& bgMode);

// The lists whose values the page's rules hold, as Apply writes them.
struct Lists {
    QString dataRate;    // Ed_DtRta, as the device keeps it ("54", "Auto")
    int superG = -1;     // CB_SupModea's position; -1 without a Super G list
    QString rateControl; // CB_DateStatus; empty without data-rate control
    QString preamble;    // CB_Preamble; empty without one
    QString wmm;         // CB_WMM; empty without one

    bool operator==(const Lists&) const = default;
};
// What those rules follow that the operator does not choose on this page.
struct Fixes {
    QString apMode;                // CB_APModea
    QString bgMode;                // CB_BgMode (the operator's); empty without one
    QStringList superGItems;       // CB_SupModea's items, by rogue AP support
    int turbo = 0;                 // ED_Turbomode
    int rogue = 0;                 // Ed_Rogue
    int superGRead = kSuperGThird; // CB_SupModea's position as the page opened (superGShown)
    QString bgModeRead;            // CB_BgMode as the page opened
    bool priority = false;         // the multi-SSID priority answered and on
    QString rateControlRead;       // CB_DateStatus as the page opened
};
// The lists once the page's rules have run over the operator's choices (the b/g mode's and
// Super G's rules, as after a read): 802.11b alone holds the preamble and Super G, a turbo mode
// or the open rate lists the data rate at "Auto", a turbo mode the data-rate control off, priority
// WMM on. The data-rate control closed as the page opened (by a turbo mode, or in a bridge mode)
// stays closed unless 802.11b alone or Super G's third entry with rogue AP support opens it again
// outside a bridge mode; closed, it keeps its value.
Lists settled(Lists lists, const Fixes& fixes);
// Whether the rate lists are the operator's in the settled lists: the data-rate control on, in
// the "Access Point" mode with Super G off (each list then as rateChoosable says).
bool ratesOpen(const Lists& settledLists, const Fixes& fixes);

// Whether rate list `rate` shows in the b/g mode (802.11b alone has no OFDM rates).
bool rateShown(int rate, const QString& bgMode);
// Whether the operator may change rate `rate` with the data-rate control on in "Access Point"
// mode: in 802.11b alone only 5.5 and 11 Mb/s, in 802.11g alone every rate but 6, 12 and 24 Mb/s.
bool rateChoosable(int rate, const QString& bgMode);
// The states a rate must have in the b/g mode: the rates every station of the mode needs are
// basic. From the table (`fromTable`), 802.11b alone offers the OFDM rates as enabled; for the
// lists, the CCK rates 5.5 and 11 Mb/s stay selectable there.
QStringList fixedRates(QStringList rates, bool fromTable, const QString& bgMode);
// What "Reset" writes: the defaults of the b/g mode.
QStringList defaultRates(const QString& bgMode);
Question resetQuestion();

// The notice after a Super G choice on a device with multi-SSID on: Super G at any position but
// its "Disable" one (the fourth with rogue AP support 0, else the third).
std::optional<QString> superGNotice(bool newMultiSupport, bool multiSsidOn, int superGPosition,
                                    int rogue);

// The numbers, by their controls.
enum Field { kBeacon, kDtim, kFragment, kRts };
QString fieldName(Field field);
struct Range {
    int low;
    int high;
    int digits; // the field's maximum length
};
Range rangeOf(Field field);

struct Edit {
    QString beacon;   // Ed_BeInta
    QString dtim;     // Ed_DTIMa
    QString fragment; // Ed_FragLena
    QString rts;      // Ed_RTSa
};
// Apply's checks in order: a text that is no number counts as 0, out of every range.
Check check(const Edit& edit);
// The check when the operator leaves a field ("Warning"; only the RTS length's text is emptied;
// the beacon interval refuses an empty field, the others take it as 0).
Check checkOnExit(Field field, const QString& text);

// The writes of an Apply, in order, each a SET of its own.
enum class Step {
    kRateControl, // the data-rate control
    kRates,       // each rate row on its own, with its state
    kBgMode,
    kSuperG,
    kRadio, // the radio list: data rate, beacon ... radio wave
    kXr,
    kGOnly,
    kWmm,
    kPreamble,
    kAntenna,
    kSnooping,
};
// What the device has (answered for when the page opened).
struct Present {
    bool rateControl = false; // and its table
    bool ratesRead = false;   // the table's last read succeeded: its rows are known
    bool bgMode = false;
    bool superG = false;
    bool xr = false;
    bool gOnly = false;
    bool wmm = false;
    bool preamble = false;
    bool antenna = false;
    bool snooping = false;
};
std::vector<Step> writes(const Present& present);

// The status line after the writes.
QString status(bool written);

} // namespace rules::performance
