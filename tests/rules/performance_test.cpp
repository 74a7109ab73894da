// "Advanced \ Performance" rules: the four numbers' refusals in their order (on Apply and on
// leaving a field), the rate states each b/g mode fixes or resets, which rate lists the operator
// may change, the data-rate texts and the order of the writes.
#include "rules/performance.h"
#include "tests/support/refusal_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace rules::performance;

// These are the beacon, DTIM, fragment and RTS texts, in the order the cases edit them. Fragment
// and RTS sit at their upper bound of 2346.
const Edit kGood{"100", "1", "2346", "2346"};

// Copies kGood and applies one change, so each case differs from the valid edit only where it
// says.
template <class F> Edit with(F change) {
    Edit e = kGood;
    change(e);
    return e;
}

TEST(RulesPerformance, ApplyRefusesTheFirstNumberOutOfRangeAndEmptiesIt) {
    struct Case {
        const char* name;
        Edit given;
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"beacon below, before a bad RTS", with([](Edit& e) {
             // Beacon 19 and RTS 1 are both out of range; the beacon's refusal is expected. So the
             // fields are checked beacon, DTIM, fragment, RTS, and only the first failure is
             // reported.
             e.beacon = "19";
             e.rts = "1";
         }),
         "Please input a number between 20 and 1000.", "Ed_BeInta"},
        {"beacon not a number", with([](Edit& e) { e.beacon = "1e2"; }),
         "Please input a number between 20 and 1000.", "Ed_BeInta"},
        {"DTIM empty counts as 0", with([](Edit& e) { e.dtim = ""; }),
         "Please input a number between 1 and 255.", "Ed_DTIMa"},
        {"DTIM above", with([](Edit& e) { e.dtim = "256"; }),
         "Please input a number between 1 and 255.", "Ed_DTIMa"},
        {"fragment below", with([](Edit& e) { e.fragment = "255"; }),
         "Please input a number between 256 and 2346.", "Ed_FragLena"},
        {"RTS above", with([](Edit& e) { e.rts = "2347"; }),
         "Please input a number between 256 and 2346.", "Ed_RTSa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every Apply refusal has caption "Error", and the fourth member is true, which is the
        // emptying of the refused field that the test name states.
        EXPECT_EQ(check(c.given), (rules::Refusal{c.text, "Error", c.field, true}));
    }
    // With kGood every number is in range, so check returns no refusal.
    EXPECT_FALSE(check(kGood));
    // Each field sits at its own edge: beacon 20 with surrounding spaces, so the text is trimmed,
    // DTIM 255, and fragment and RTS 256.
    EXPECT_FALSE(check({" 20 ", "255", "256", "256"}));
}

TEST(RulesPerformance, LeavingAFieldWarnsAndOnlyTheRtsLengthIsEmptied) {
    struct Case {
        Field field;
        const char* text;
        bool refused;
    };
    // The cases walk the edges. Beacon 20 is accepted and 1001 refused, DTIM empty is refused and
    // 255 accepted, fragment 256 is accepted and 2347 refused, and RTS 100 is refused and 2346
    // accepted.
    const Case cases[] = {
        {kBeacon, "", true},       {kBeacon, "20", false},    {kBeacon, "1001", true},
        {kBeacon, "x", true},      {kDtim, "", true},         {kDtim, "255", false},
        {kFragment, "256", false}, {kFragment, "2347", true}, {kRts, "100", true},
        {kRts, "2346", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + fieldName(c.field).toStdString());
        const rules::Check out = checkOnExit(c.field, c.text);
        // ASSERT_EQ returns from the test on a mismatch, so the member checks below run only when
        // the refusal state is as expected.
        ASSERT_EQ(bool(out), c.refused);
        if (!out)
            continue;
        EXPECT_EQ(out->caption, "Warning");
        EXPECT_EQ(out->field, fieldName(c.field));
        // For every refused case in this table, only the RTS field is emptied on leaving; the
        // other three keep their text, and all of them take the focus.
        EXPECT_EQ(out->clear, c.field == kRts);
        EXPECT_TRUE(out->focus);
    }
}

TEST(RulesPerformance, RateStatesEachBgModeFixes) {
    // Starting from all Disable shows which positions fixedRates overwrites, because the untouched
    // ones stay Disable.
    const QStringList disabled(kRates, kDisable);
    const QString B = kBasic, E = kEnable, D = kDisable;
    struct Case {
        const char* name;
        QString bgMode;
        bool fromTable;
        QStringList given;
        QStringList fixed;
    };
    // Compare with defaultRates(kOnly11g) below. Positions whose default is Basic become Basic,
    // and positions whose default is Enable keep the given Disable.
    const Case cases[] = {
        {"11g only: CCK and 6, 12, 24 basic",
         kOnly11g,
         false,
         disabled,
         {B, B, B, B, B, D, B, D, B, D, D, D}},
        {"mixed: CCK basic", kMixed, true, disabled, {B, B, B, B, D, D, D, D, D, D, D, D}},
        {"11b only from the table: OFDM enabled",
         kOnly11b,
         true,
         disabled,
         {B, B, D, D, E, E, E, E, E, E, E, E}},
        {"11b only for the lists: 5.5 and 11 never basic",
         kOnly11b,
         false,
         {B, B, B, B, D, D, D, D, D, D, D, D},
         {B, B, E, E, D, D, D, D, D, D, D, D}},
        {"no b/g mode: as given", "", true, disabled, disabled},
    };
    // In mixed mode from the table, only the first four positions are forced to Basic. In 11b only
    // from the table, positions 0 and 1 become Basic, 2 and 3 keep Disable, and 4 to 11 are forced
    // to Enable. For the lists, given Basic at 2 and 3 is lowered to Enable while later positions
    // keep Disable. An empty b/g mode returns the given list unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixedRates(c.given, c.fromTable, c.bgMode), c.fixed);
    }
    // Only the Basic positions differ between modes: 11g has Basic at 0 to 4 plus 6 and 8, mixed
    // at 0 to 3, and 11b at 0 and 1. Everything else is Enable.
    EXPECT_EQ(defaultRates(kOnly11g), (QStringList{B, B, B, B, B, E, B, E, B, E, E, E}));
    EXPECT_EQ(defaultRates(kMixed), (QStringList{B, B, B, B, E, E, E, E, E, E, E, E}));
    EXPECT_EQ(defaultRates(kOnly11b), (QStringList{B, B, E, E, E, E, E, E, E, E, E, E}));
    EXPECT_EQ(resetQuestion().text, "It will Reset Date Settings to Default Status! Continue?");
}

TEST(RulesPerformance, RatesTheOperatorMayChangeAndTheDataRateTexts) {
    QString choosable11b, choosable11g, choosableMixed, shown11b;
    // Each string holds one character per rate index, '1' where the call allows it.
    for (int i = 0; i < kRates; ++i) {
        choosable11b += rateChoosable(i, kOnly11b) ? '1' : '0';
        choosable11g += rateChoosable(i, kOnly11g) ? '1' : '0';
        choosableMixed += rateChoosable(i, kMixed) ? '1' : '0';
        shown11b += rateShown(i, kOnly11b) ? '1' : '0';
    }
    // Checked against the defaults above, the indices each mode lets the operator change are
    // exactly those whose default is Enable: 2 to 11 for 11b, 5, 7, 9, 10 and 11 for 11g, and 4 to
    // 11 for mixed.
    EXPECT_EQ(choosable11b, "001111111111");
    EXPECT_EQ(choosable11g, "000001010111");
    EXPECT_EQ(choosableMixed, "000011111111");
    // In 11b only, just indices 0 to 3 are shown.
    EXPECT_EQ(shown11b, "111100000000");
    EXPECT_EQ(dataRates(kOnly11b).size(), 5);
    EXPECT_EQ(dataRates(kMixed).last(), "54 Mbps");
    // dataRateItem appends " Mbps" and dataRateValue strips it; "Auto" passes through both
    // unchanged.
    EXPECT_EQ(dataRateItem("5.5"), "5.5 Mbps");
    EXPECT_EQ(dataRateItem("Auto"), "Auto");
    EXPECT_EQ(dataRateValue("5.5 Mbps"), "5.5");
    EXPECT_EQ(dataRateValue("Auto"), "Auto");
    EXPECT_TRUE(bridgeMode("PtMP Bridge"));
    EXPECT_FALSE(bridgeMode("Access Point"));
}

TEST(RulesPerformance, TheValuesTheRulesHoldOnceTheOperatorsChoicesAreMade) {
    // "Disable" is index 2 in rogue1 and index 3 in rogue0. kSuperGThird therefore selects Disable
    // in rogue1 but "Super G with Dynamic Turbo" in rogue0.
    const QStringList rogue1 = {"Enable without Turbo", "Enable with Dynamic Turbo", "Disable"};
    const QStringList rogue0 = {"Super G without Turbo", "Super G with Static Turbo",
                                "Super G with Dynamic Turbo", "Disable"};
    // An access point with turbo modes and Super G off at its third entry: nothing is held.
    const Fixes fixes{"Access Point", kMixed, rogue1, 1, 1, kSuperGThird, kMixed, false, kDisable};
    // The operator has chosen rate 54 and Super G on the third entry, with rate control and WMM
    // both at Disable.
    const Lists chosen{"54", kSuperGThird, kDisable, "Short and Long", kDisable};
    struct Case {
        const char* name;
        std::function<void(Lists&, Fixes&)> given;
        std::function<void(Lists&)> held;
    };
    // Each case edits the choices and the fixes, then lists only the members that settled must
    // leave different from chosen.
    const std::vector<Case> cases = {
        {"nothing held", [](Lists&, Fixes&) {}, [](Lists&) {}},
        {"a turbo mode: the rate Auto and the rate control off",
         [](Lists& l, Fixes&) {
             // Index 0 of rogue1 is a turbo entry. Settled keeps it, forces the rate to Auto and,
             // because held omits it, takes the rate control back to Disable.
             l.superG = 0;
             l.rateControl = kEnable;
         },
         [](Lists& l) {
             l.superG = 0;
             l.dataRate = kAuto;
         }},
        {"no turbo modes, Super G on when the page opened: the rate Auto",
         [](Lists&, Fixes& f) {
             // Without turbo modes, the Super G read when the page opened decides. Read at index
             // 0, it forces Auto although the chosen Super G stays on Disable.
             f.turbo = 0;
             f.superGRead = 0;
         },
         [](Lists& l) { l.dataRate = kAuto; }},
        {"no turbo modes, Super G off then: the rate as chosen",
         [](Lists& l, Fixes& f) {
             // Super G read as Disable lets a choice of entry 0 keep rate 54.
             f.turbo = 0;
             l.superG = 0;
         },
         [](Lists& l) { l.superG = 0; }},
        {"the rate control on with Super G off: the rate Auto",
         [](Lists& l, Fixes&) { l.rateControl = kEnable; },
         [](Lists& l) {
             // With Super G at rogue1's Disable, turning the rate control on is kept but forces
             // the rate to Auto.
             l.rateControl = kEnable;
             l.dataRate = kAuto;
         }},
        {"the rate control on with Super G at dynamic turbo (rogue 0): the rate as chosen",
         [&](Lists& l, Fixes& f) {
             // The same index with rogue0's list names dynamic turbo, and here rate 54 survives.
             // So the outcome follows the entry, not the index.
             f.superGItems = rogue0;
             l.rateControl = kEnable;
         },
         [](Lists& l) { l.rateControl = kEnable; }},
        {"a bridge mode with rogue AP support: the rate control as read",
         [](Lists& l, Fixes& f) {
             // In a bridge mode with rogue 1, the chosen Enable is dropped and the rate control
             // returns to rateControlRead, which is Disable.
             f.apMode = "PtP Bridge";
             l.rateControl = kEnable;
         },
         [](Lists&) {}},
        {"a bridge mode without rogue AP support leaves it to the operator",
         [&](Lists& l, Fixes& f) {
             // With rogue 0 in the same bridge, the chosen Enable stands.
             f.apMode = "PtP Bridge";
             f.rogue = 0;
             f.superGItems = rogue0;
             l.rateControl = kEnable;
         },
         [](Lists& l) { l.rateControl = kEnable; }},
        {"a turbo mode held the control off as the page opened: without rogue AP support and "
         "b/g mode it stays off",
         [&](Lists& l, Fixes& f) {
             // Only the cleared b/g modes differ from the next case. With both cleared the chosen
             // Enable is reverted; with them kept it stays.
             f.superGItems = rogue0;
             f.rogue = 0;
             f.superGRead = 3;
             f.bgMode.clear();
             f.bgModeRead.clear();
             l.rateControl = kEnable;
         },
         [](Lists&) {}},
        {"... with a b/g mode the operator opens it again",
         [&](Lists& l, Fixes& f) {
             f.superGItems = rogue0;
             f.rogue = 0;
             f.superGRead = 3;
             l.rateControl = kEnable;
         },
         [](Lists& l) { l.rateControl = kEnable; }},
        {"a bridge mode the page opened in 11b only: the control as read",
         [](Lists& l, Fixes& f) {
             // The page opened as a PtMP bridge in 11b only, so the rate control read as Enable
             // overrides the chosen Disable.
             f.apMode = "PtMP Bridge";
             f.turbo = 0;
             f.bgModeRead = kOnly11b;
             f.rateControlRead = kEnable;
             l.rateControl = kDisable;
         },
         [](Lists& l) { l.rateControl = kEnable; }},
        {"11b only: preamble Long Only, Super G third, 54 Mb/s not listed",
         [](Lists& l, Fixes& f) {
             // 11b only forces the preamble to kLongOnly and turns 54, which its list lacks, into
             // Auto. Super G 0 is shown at kSuperGThird, so held keeps chosen's value.
             f.bgMode = kOnly11b;
             l.superG = 0;
         },
         [](Lists& l) {
             l.preamble = kLongOnly;
             l.dataRate = kAuto;
         }},
        {"11b only keeps a CCK rate",
         [](Lists& l, Fixes& f) {
             // Rate 11 is in the 11b list, so only the preamble changes.
             f.bgMode = kOnly11b;
             l.dataRate = "11";
         },
         [](Lists& l) {
             l.preamble = kLongOnly;
             l.dataRate = "11";
         }},
        {"no Super G list: the turbo rule holds the rate",
         [](Lists& l, Fixes& f) {
             // With no Super G list and superG at -1, the rate still falls to Auto while the
             // preamble becomes kLongOnly.
             f.superGItems.clear();
             f.bgMode = kOnly11b;
             l.superG = -1;
         },
         [](Lists& l) {
             l.superG = -1;
             l.preamble = kLongOnly;
             l.dataRate = kAuto;
         }},
        {"priority on: WMM on", [](Lists&, Fixes& f) { f.priority = true; },
         [](Lists& l) { l.wmm = kEnable; }},
        {"settings the device lacks stay empty",
         [](Lists& l, Fixes& f) {
             // Empty WMM, preamble and rate control stay empty even where priority or 11b would
             // set them; only the rate changes.
             f.priority = true;
             f.bgMode = kOnly11b;
             l.wmm.clear();
             l.preamble.clear();
             l.rateControl.clear();
         },
         [](Lists& l) {
             l.wmm.clear();
             l.preamble.clear();
             l.rateControl.clear();
             l.dataRate = kAuto;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // held starts from chosen, not from given, so a change made in given and absent from held
        // is one that settled must undo.
        Lists given = chosen;
        Fixes f = fixes;
        c.given(given, f);
        Lists held = chosen;
        c.held(held);
        EXPECT_EQ(settled(given, f), held);
    }
    Lists open = chosen;
    open.rateControl = kEnable;
    // In these calls the rates are open only with the rate control at Enable, an access point, and
    // a Super G other than entry 0.
    EXPECT_TRUE(ratesOpen(open, fixes));
    EXPECT_FALSE(ratesOpen(chosen, fixes));
    Fixes bridge = fixes;
    bridge.apMode = "PtMP Bridge";
    EXPECT_FALSE(ratesOpen(open, bridge));
    open.superG = 0;
    EXPECT_FALSE(ratesOpen(open, fixes));
    // listedRate keeps a rate in the mode's list, "5.5" in 11b, and gives Auto for one it lacks,
    // such as "6" in 11b or "7" in mixed.
    EXPECT_EQ(listedRate("5.5", kOnly11b), "5.5");
    EXPECT_EQ(listedRate("6", kOnly11b), kAuto);
    EXPECT_EQ(listedRate("7", kMixed), kAuto);
    // In 11b only, Super G 0 is shown at kSuperGThird; in mixed it stays 0.
    EXPECT_EQ(superGShown(0, kOnly11b), kSuperGThird);
    EXPECT_EQ(superGShown(0, kMixed), 0);
}

TEST(RulesPerformance, SuperGNoticeOnlyWithMultiSsidOnAndSuperGNotDisabled) {
    // Index 3 is Disable for rogue 0 and index 2 for rogue 1, as the lists above show, so those
    // two calls give no notice. False in either of the first two arguments silences it too.
    EXPECT_TRUE(superGNotice(true, true, 0, 0));
    EXPECT_FALSE(superGNotice(true, true, 3, 0)); // "Disable" with rogue support 0
    EXPECT_TRUE(superGNotice(true, true, 3, 1));
    EXPECT_FALSE(superGNotice(true, true, 2, 1));
    EXPECT_FALSE(superGNotice(false, true, 0, 0));
    EXPECT_FALSE(superGNotice(true, false, 0, 0));
}

TEST(RulesPerformance, WritesInThePagesOrderOnlyWhatTheDeviceHas) {
    using S = Step;
    struct Case {
        const char* name;
        Present present;
        std::vector<Step> steps;
    };
    // All ten presence flags are set; unread clears only ratesRead.
    Present all{true, true, true, true, true, true, true, true, true, true};
    Present unread = all;
    unread.ratesRead = false;
    // Steps come out in page order and kRadio appears in every case, even with nothing present.
    // Rate rows are written only together with the rate control and only when they were read.
    const Case cases[] = {
        {"the radio list alone", {}, {S::kRadio}},
        {"everything",
         all,
         {S::kRateControl, S::kRates, S::kBgMode, S::kSuperG, S::kRadio, S::kXr, S::kGOnly, S::kWmm,
          S::kPreamble, S::kAntenna, S::kSnooping}},
        {"rates not read: the control without its rows",
         unread,
         {S::kRateControl, S::kBgMode, S::kSuperG, S::kRadio, S::kXr, S::kGOnly, S::kWmm,
          S::kPreamble, S::kAntenna, S::kSnooping}},
        {"rows read but no control: none", {false, true}, {S::kRadio}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writes(c.present), c.steps);
    }
    // status maps the overall result to one fixed success or error text.
    EXPECT_EQ(status(true), "IEEE802.11g Setting Success!");
    EXPECT_EQ(status(false), "IEEE802.11g Setting Error!");
}

} // namespace
