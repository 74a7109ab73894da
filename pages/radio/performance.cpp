/*
 * Shows and writes the radio's performance settings: the AP mode (read only), the radio list,
 * Super G where the rogue flag names one of its two tables, several lists shown only when the
 * device answered them, and, where the device reports data-rate control, its state and a rate
 * table read in the background. A chain of rules (bgModeRule, superGRule, dataRateStatusRule,
 * rateItemsRule) sets which lists are visible, enabled and filled from the current choices; it
 * runs at opening, after operator choices and after each rate-table read. Apply checks the
 * numbers, needs a selection in every list it writes, and writes in the order rp::writes gives.
 * Apply and Refresh stay disabled while a rate-table read is pending.
 */
#include "pages/radio/performance.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/edit_state.h"
#include "pages/common/selection.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "rules/performance.h"
#include "tables/performance.h"

#include <algorithm>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <utility>

namespace tp = tables::performance;
namespace msg = rules::msg;
namespace rp = rules::performance;
using rp::kAuto;
using rp::kBasic;
using rp::kCckRates;
using rp::kDisable;
using rp::kEnable;
using rp::kOnly11b;
using rp::kRates;

namespace {
// Text with no matching item gives index -1, which leaves the list with no selection.
void select(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text));
}
} // namespace

TFM_Performace::TFM_Performace(QWidget* owner) : FormPage(owner) {
    rateLists_ = {ui->CB_DRate1, ui->CB_DRate2,  ui->CB_DRate3,  ui->CB_DRate4,
                  ui->CB_DRate5, ui->CB_DRate6,  ui->CB_DRate7,  ui->CB_DRate8,
                  ui->CB_DRate9, ui->CB_DRate10, ui->CB_DRate11, ui->CB_DRate12};
    // Labels are found through their buddy so a hidden rate list can hide its label too; a list
    // without a buddy label keeps a null entry.
    for (QLabel* label : findChildren<QLabel*>())
        for (int i = 0; i < kRates; ++i)
            if (label->buddy() == rateLists_[i])
                rateLabels_[i] = label;
    // The second radio's tab belongs to two-radio devices; this device has one 802.11g radio.
    ui->PC_Performace->setTabVisible(ui->PC_Performace->indexOf(ui->TabSheetG), false);
    ui->CB_SuperMode_jp->addItems({kDisable, kEnable});
    pages::setWritable(ui->Ed_Freqa, false);
    // The rate table's read results and errors go to this extra panel rather than to the main
    // status message.
    ratePanel_ = pages::addStatusPanel(ui->StatusBar);

    handle(ui->Bt_Apply_a, &QPushButton::clicked, &TFM_Performace::Bt_Apply_aClick);
    handle(ui->Bt_Refresh_a, &QPushButton::clicked, &TFM_Performace::Bt_Refresh_aClick);
    handle(ui->BT_RDateRate, &QPushButton::clicked, &TFM_Performace::BT_RDateRateClick);
    // The operator's choices; values the page or a read puts in run the rules themselves.
    handle(ui->CB_SupModea, &QComboBox::activated, &TFM_Performace::CB_SupModeaChange);
    handle(ui->CB_BgMode, &QComboBox::activated, &TFM_Performace::CB_BgModeChange);
    handle(ui->CB_DtRta, &QComboBox::activated, &TFM_Performace::CB_DtRtaChange);
    handle(ui->CB_DateStatus, &QComboBox::activated, &TFM_Performace::CB_DateStatusChange);
    exitCheck(ui->Ed_BeInta, &TFM_Performace::Ed_BeIntaExit);
    exitCheck(ui->Ed_DTIMa, &TFM_Performace::Ed_DTIMaExit);
    exitCheck(ui->Ed_FragLena, &TFM_Performace::Ed_FragLenaExit);
    exitCheck(ui->Ed_RTSa, &TFM_Performace::Ed_RTSaExit);
    FormCreate();
}

// The check runs when the operator leaves the field; the text stays for the operator to mend.
void TFM_Performace::exitCheck(QLineEdit* field, void (TFM_Performace::*check)()) {
    // The handler returns true in every case: the check only reports, and a fault in it ends in
    // guard.
    QvEditHooks::of(*field).setExitHandler([this, check](QLineEdit&) {
        guard([this, check] { (this->*check)(); });
        return true;
    });
}

TFM_Performace::Optional TFM_Performace::optional(std::span<const QvSNMPVarDef> table, quint8 kind,
                                                  QComboBox* list, QLabel* label) {
    // A device that does not answer for the setting has no row for it.
    Optional row;
    // silent makes a missing setting fail quietly on this first read.
    row.request = addRequest(table, {.kind = kind, .silent = true});
    pages::bind(*row.request, {{tp::kValue, list}});
    row.answered = row.request->Refresh();
    row.request->silentFailures = false; // a refused write of a setting it has is reported
    list->setVisible(row.answered);
    if (label)
        label->setVisible(row.answered);
    return row;
}

void TFM_Performace::FormCreate() {
    // rogue_ chooses the Super G table (0 or 1; any other value leaves superG_ null); turbo_
    // changes how Super G fixes the data rate.
    rogue_ = flag(pages::flags::Ed_Rogue);
    turbo_ = flag(pages::flags::ED_Turbomode);
    // Every rate starts as disabled until the rate table is read.
    storedRates_ = QStringList(kRates, kDisable);
    guard([this] {
        apMode_ = addRequest(tp::kApModeList, {.kind = MVT_SV});
        pages::bind(*apMode_, {{tp::kValue, ui->CB_APModea}});
        apMode_->Refresh();
        // Priority is read only for whether it answered and whether it is enabled, which
        // superGRule uses; its list is hidden again at once.
        priority_ = optional(tp::kPriority, MVT_SV, ui->CB_Priority, nullptr);
        ui->CB_Priority->setVisible(false);
        // The multi-SSID state is read only for the Super G notice and is never written.
        multiSsid_ = addRequest(tp::kMultiState, {.silent = true});
        pages::bind(*multiSsid_, {{tp::kValue, ui->CB_Mutienable}});
        multiSsid_->Refresh();

        gOnly_ = optional(tp::kGOnly, MVT_SV, ui->CB_Gonly, ui->La_Gonly);
        xr_ = optional(tp::kXr, MVT_SV, ui->CB_XRa, ui->La_XRa);
        autoScan_ = addRequest(tp::kAutoChannelScan, {.kind = MVT_SV});
        pages::bind(*autoScan_, {{tp::kValue, ui->CB_AuSc}});
        wmm_ = optional(tp::kWmm, SVT_SV, ui->CB_WMM, ui->La_WMM);
        preamble_ = optional(tp::kPreambleList, SVT_SV, ui->CB_Preamble, ui->La_Preamble);
        bgMode_ = optional(tp::kBgModeList, SVT_SV, ui->CB_BgMode, ui->Lb_BgMode);
        antenna_ = optional(tp::kAntennaList, SVT_SV, ui->CB_Antenna, ui->Lab_Antenna);

        if (rogue_ == 0 || rogue_ == 1) {
            superG_ = addRequest(rogue_ == 0 ? std::span(tp::kSuperG0) : std::span(tp::kSuperG1));
            pages::bind(*superG_, {{tp::kValue, ui->CB_SupModea}});
            superG_->Refresh();
        }
        // The shown Super G index may be corrected for the BG mode, also when no Super G table was
        // read.
        ui->CB_SupModea->setCurrentIndex(
            rp::superGShown(ui->CB_SupModea->currentIndex(), bgMode()));
        // With turbo_ 0, CB_SuperMode_jp mirrors Super G: disabled at the third index, enabled at
        // any other.
        if (turbo_ == 0)
            ui->CB_SuperMode_jp->setCurrentText(superGAtThird() ? kDisable : kEnable);

        radio_ = addRequest(tp::kRadio, {.kind = MVT_SV, .status = ui->StatusBar});
        pages::bind(*radio_, {{tp::kFrequency, ui->Ed_Freqa},
                              {tp::kDataRate, ui->Ed_DtRta},
                              {tp::kDataRateList, ui->Ed_DtLista},
                              {tp::kBeaconInterval, ui->Ed_BeInta, QStringLiteral("%u")},
                              {tp::kDtim, ui->Ed_DTIMa, QStringLiteral("%u")},
                              {tp::kFragmentLength, ui->Ed_FragLena, QStringLiteral("%u")},
                              {tp::kRtsLength, ui->Ed_RTSa, QStringLiteral("%u")},
                              {tp::kTransmitPowerValue, ui->CB_TranPa},
                              {tp::kRadioWaveValue, ui->CB_RadWava}});
        radio_->Refresh();

        support_ = addRequest(tp::kDataRateSupport, {.silent = true});
        pages::bind(*support_, {{tp::kValue, ui->Ed_dataratecontrolsupport}});
        support_->Refresh();
        // dataRateControl depends on the support value just read, so the group and the rate
        // requests exist only when it is "1".
        ui->GroupBox2->setVisible(dataRateControl());
        if (dataRateControl()) {
            rateControl_ = addRequest(tp::kDataRateControl, {.kind = MVT_SV});
            pages::bind(*rateControl_, {{tp::kValue, ui->CB_DateStatus}});
            rateControl_->Refresh();
            // The rate table is read in the background: one row per rate list at most, its status
            // on the extra panel.
            rates_ = addRequest(
                tp::kRateTable,
                {.kind = MVT_UMV, .keyCount = 1, .status = ratePanel_, .asynchronous = true});
            // Only the final answer runs rateTableRead; guard keeps a fault there inside the
            // callback.
            rates_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& answer) {
                if (answer.last)
                    guard([this, answer] { rateTableRead(answer); });
            };
            // Each row write's answer is kept for writeRates, which waits for it and then checks
            // its code.
            rates_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& answer) {
                rowWritten_ = answer;
            };
        }
        snooping_ = optional(tp::kSnooping, MVT_SV, ui->CB_Snooping, ui->Label_Snoop);
    });
    // The data-rate list and the rules hold in every case, with or without the rate table (its
    // read runs them again when it ends).
    guard([this] {
        bgModeRule();
        superGRule();
        rateItemsRule();
        // Apply and Refresh stay disabled until rateTableRead enables them again.
        if (rates_) {
            setButtons(false);
            rates_->Refresh();
        }
    });
}

bool TFM_Performace::dataRateControl() const {
    // Only the exact text "1" counts as support.
    return ui->Ed_dataratecontrolsupport->text() == QStringLiteral("1");
}

QString TFM_Performace::bgMode() const {
    // A BG mode the device did not answer counts as an empty string.
    return bgMode_.answered ? ui->CB_BgMode->currentText() : QString();
}

// A device without data-rate control has it off: the data rate is the operator's to choose.
bool TFM_Performace::rateControlDisabled() const {
    return !rates_ || ui->CB_DateStatus->currentText() == kDisable;
}

bool TFM_Performace::superGAtThird() const {
    return ui->CB_SupModea->currentIndex() == rp::kSuperGThird;
}

bool TFM_Performace::bridgeMode() const {
    return rp::bridgeMode(ui->CB_APModea->currentText());
}

void TFM_Performace::setButtons(bool enabled) {
    ui->Bt_Apply_a->setEnabled(enabled);
    ui->Bt_Refresh_a->setEnabled(enabled);
}

void TFM_Performace::fillDataRates() {
    {
        // The refill sends no signals; the edit is then updated once through CB_DtRtaChange.
        const QSignalBlocker quiet(ui->CB_DtRta);
        ui->CB_DtRta->clear();
        ui->CB_DtRta->addItems(rp::dataRates(bgMode()));
        // The current rate in Ed_DtRta is mapped to an item for the BG mode; with no match, the
        // first item added stays current.
        ui->CB_DtRta->setCurrentText(
            rp::dataRateItem(rp::listedRate(ui->Ed_DtRta->text(), bgMode())));
    }
    CB_DtRtaChange();
}

void TFM_Performace::CB_DtRtaChange() {
    // Ed_DtRta holds the value that is written; the list shows its item text.
    ui->Ed_DtRta->setText(rp::dataRateValue(ui->CB_DtRta->currentText()));
}

// The data rate follows Super G: a turbo mode chooses its rate itself.
void TFM_Performace::superGDataRates() {
    const int superG = ui->CB_SupModea->currentIndex();
    // A turbo mode that picks its own rate fixes the list at auto and locks it, and some
    // combinations also lock rate control off.
    if (rp::turboChoosesRate(turbo_, superG, ui->CB_SuperMode_jp->currentText() == kEnable)) {
        ui->CB_DtRta->setCurrentText(kAuto);
        CB_DtRtaChange();
        ui->CB_DtRta->setEnabled(false);
        if (rp::turboStopsRateControl(turbo_, superG)) {
            ui->CB_DateStatus->setCurrentText(kDisable);
            ui->CB_DateStatus->setEnabled(false);
        }
    } else if (turbo_ != 0) {
        ui->CB_DtRta->setEnabled(rateControlDisabled());
        if (rogue_ != 0)
            ui->CB_DateStatus->setEnabled(!bridgeMode());
    } else {
        ui->CB_DtRta->setEnabled(true);
    }
}

void TFM_Performace::bgModeRule() {
    const bool only11b = bgMode() == kOnly11b;
    // 11b-only forces the long preamble and the third Super G index, and locks both lists.
    if (only11b) {
        ui->CB_Preamble->setCurrentText(rp::kLongOnly);
        ui->CB_Preamble->setEnabled(false);
        ui->CB_SupModea->setCurrentIndex(rp::kSuperGThird);
        ui->CB_SupModea->setEnabled(false);
        ui->CB_DtRta->setEnabled(rateControlDisabled() && superGAtThird());
        ui->CB_DateStatus->setEnabled(superGAtThird() && !bridgeMode());
    } else {
        ui->CB_SupModea->setEnabled(true);
        ui->CB_Preamble->setEnabled(true);
    }
    // Rate lists below kCckRates are always shown; the rest follow the BG mode.
    for (int i = kCckRates; i < kRates; ++i) {
        const bool shown = rp::rateShown(i, bgMode());
        rateLists_[i]->setVisible(shown);
        if (rateLabels_[i])
            rateLabels_[i]->setVisible(shown);
    }
    // In 11b-only mode the data-rate enabling set above stands; superGDataRates would replace it.
    if (!only11b)
        superGDataRates();
    fillDataRates();
    dataRateStatusRule();
    rateItemsRule();
}

void TFM_Performace::CB_BgModeChange() {
    bgModeRule();
}

void TFM_Performace::superGRule() {
    superGDataRates();
    // Each number edit takes the digit count of its allowed range.
    for (auto [field, edit] : {std::pair{rp::kBeacon, ui->Ed_BeInta},
                               {rp::kDtim, ui->Ed_DTIMa},
                               {rp::kFragment, ui->Ed_FragLena},
                               {rp::kRts, ui->Ed_RTSa}})
        QvEditHooks::of(*edit).setMaxLength(rp::rangeOf(field).digits);
    if (dataRateControl())
        dataRateStatusRule();
    // An enabled priority forces WMM on and locks it.
    if (priority_.answered && ui->CB_Priority->currentText() == kEnable) {
        ui->CB_WMM->setCurrentText(kEnable);
        ui->CB_WMM->setEnabled(false);
    }
}

void TFM_Performace::CB_SupModeaChange() {
    superGRule();
    // The rules decide from the multi-SSID flag and state, Super G index and rogue_ whether a
    // warning is due.
    if (const auto notice = rp::superGNotice(flag(pages::flags::NewMultiSupport) == 1,
                                             ui->CB_Mutienable->currentText() == kEnable,
                                             ui->CB_SupModea->currentIndex(), rogue_))
        platform::message(msg::kWarning, *notice);
}

void TFM_Performace::dataRateStatusRule() {
    // Rate control acts on the rate lists only for the AP mode and Super G combinations the rules
    // allow.
    const bool accessPoint =
        rp::rateListsOpen(ui->CB_APModea->currentText(), ui->CB_SupModea->currentText());
    const QString status = ui->CB_DateStatus->currentText();
    // Enabled: each list the BG mode allows is choosable, the reset button is open and the data
    // rate is fixed at auto.
    if (status == kEnable) {
        if (!accessPoint)
            return; // other combinations leave the rate lists as they are
        for (int i = 0; i < kRates; ++i)
            rateLists_[i]->setEnabled(rp::rateChoosable(i, bgMode()));
        ui->BT_RDateRate->setEnabled(true);
        ui->CB_DtRta->setCurrentText(kAuto);
        CB_DtRtaChange();
        ui->CB_DtRta->setEnabled(false);
        rateItemsRule();
    } else if (status == kDisable) {
        for (QComboBox* list : rateLists_)
            list->setEnabled(false);
        ui->BT_RDateRate->setEnabled(false);
        if (accessPoint)
            ui->CB_DtRta->setEnabled(true);
    }
}

void TFM_Performace::CB_DateStatusChange() {
    dataRateStatusRule();
}

void TFM_Performace::rateItemsRule() {
    // Enabled lists offer Disable and Enable; locked ones also offer Basic, so a basic rate can be
    // shown.
    const QStringList rates = rp::fixedRates(storedRates_, false, bgMode());
    for (int i = 0; i < kRates; ++i) {
        QComboBox* list = rateLists_[i];
        // Hidden lists keep their items.
        if (list->isHidden())
            continue;
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(list->isEnabled() ? QStringList{kDisable, kEnable}
                                         : QStringList{kDisable, kEnable, kBasic});
        select(list, rates[i]);
    }
}

void TFM_Performace::rateTableRead(const QvSNMPError& answer) {
    // std::exchange reads and clears the flag, so a refused reset affects only this one read.
    const bool resetRefused = std::exchange(resetRefused_, false);
    ratesRead_ = answer.code == 0;
    if (!ratesRead_) {
        // The rates stay unknown and are not written; the other settings can be, and reading
        // again stays possible.
        pages::showStatus(ratePanel_, answer.text);
        setButtons(true);
        return;
    }
    // The rows the device has, at most one per list.
    QStringList rates = storedRates_;
    // With fewer rows than lists the rest keep their stored states; rows beyond the lists are
    // ignored.
    const int rows = std::min(rates_->rows.count(), kRates);
    for (int i = 0; i < rows; ++i)
        rates[i] = rates_->rows.cell(i, tp::kRateStatusValue);
    // The states as read are adjusted for the BG mode and become the stored rates the lists are
    // filled from.
    storedRates_ = rp::fixedRates(rates, true, bgMode());
    // The rules run again, because the rate lists and their enabling depend on the rates just
    // read.
    bgModeRule();
    superGRule();
    rateItemsRule();
    setButtons(true);
    if (resetRefused)
        return; // the lists show what the device kept; the refusal stays on the status bar
    ui->StatusBar->clearMessage();
    pages::showStatus(ratePanel_, QStringLiteral("Get OK!"));
}

// Each row of the rate table is written on its own, with the state of its list.
bool TFM_Performace::writeRates(const QStringList& states) {
    // A table with no rows counts as a failed write.
    const int rows = std::min(rates_->rows.count(), kRates);
    if (rows == 0)
        return false;
    for (int i = 0; i < rows; ++i) {
        // The row as read (its index), with the state of its list.
        rates_->ChooseRow(i);
        const QStringList state{states[i]};
        // Cleared before each row so an answer for an earlier row cannot count for this one.
        rowWritten_ = {};
        if (!rates_->Apply(false, true, qv::VarSelection{tp::kRateStatusValue}, &state))
            return false;
        // Each row waits for its answer before the next is sent; the first failing row ends the
        // write.
        pages::waitForAnswer(*rates_);
        if (rowWritten_.code != 0)
            return false;
    }
    return true;
}

void TFM_Performace::checkOnExit(rules::performance::Field field, const QLineEdit* edit) {
    if (const rules::Check refusal = rp::checkOnExit(field, edit->text()))
        pages::refuse(*refusal, this);
}

void TFM_Performace::Ed_BeIntaExit() {
    checkOnExit(rp::kBeacon, ui->Ed_BeInta);
}

void TFM_Performace::Ed_DTIMaExit() {
    checkOnExit(rp::kDtim, ui->Ed_DTIMa);
}

void TFM_Performace::Ed_FragLenaExit() {
    checkOnExit(rp::kFragment, ui->Ed_FragLena);
}

void TFM_Performace::Ed_RTSaExit() {
    checkOnExit(rp::kRts, ui->Ed_RTSa);
}

void TFM_Performace::Bt_Apply_aClick() {
    if (const rules::Check refusal = rp::check({ui->Ed_BeInta->text(), ui->Ed_DTIMa->text(),
                                                ui->Ed_FragLena->text(), ui->Ed_RTSa->text()}))
        return void(pages::refuse(*refusal, this));
    // The written value follows the list, also when the list was changed without a choice by the
    // operator.
    CB_DtRtaChange();

    // Lists showing no value have none to write.
    std::vector<QComboBox*> lists = {ui->CB_DtRta, ui->CB_TranPa, ui->CB_RadWava};
    // Super G is written only when its table exists.
    if (superG_)
        lists.push_back(ui->CB_SupModea);
    for (auto [row, list] : {std::pair{&bgMode_, ui->CB_BgMode},
                             {&xr_, ui->CB_XRa},
                             {&gOnly_, ui->CB_Gonly},
                             {&wmm_, ui->CB_WMM},
                             {&preamble_, ui->CB_Preamble},
                             {&antenna_, ui->CB_Antenna},
                             {&snooping_, ui->CB_Snooping}})
        if (row->answered)
            lists.push_back(list);
    // Rate control and every visible rate list must have a selection when the rate table exists.
    if (rates_) {
        lists.push_back(ui->CB_DateStatus);
        for (QComboBox* list : rateLists_)
            if (!list->isHidden())
                lists.push_back(list);
    }
    for (QComboBox* list : lists)
        if (!pages::selectionsMade({list}))
            return;

    // One state per rate list, hidden ones included, indexed like the table rows.
    QStringList states;
    for (QComboBox* list : rateLists_)
        states << list->currentText();
    // These flags tell the rules which steps exist; e.g. rates unread (ratesRead_ false) can leave
    // the rate step out.
    const rp::Present present{rates_ != nullptr,  ratesRead_,         bgMode_.answered,
                              superG_ != nullptr, xr_.answered,       gOnly_.answered,
                              wmm_.answered,      preamble_.answered, antenna_.answered,
                              snooping_.answered};
    std::vector<pages::Write> writes;
    for (const rp::Step step : rp::writes(present)) {
        switch (step) {
        case rp::Step::kRateControl:
            writes.emplace_back(rateControl_);
            break;
        case rp::Step::kRates:
            // The lambda keeps its own copy of the states for the write.
            writes.emplace_back([this, states] { return writeRates(states); });
            break;
        case rp::Step::kBgMode:
            writes.emplace_back(bgMode_.request);
            break;
        case rp::Step::kSuperG:
            writes.emplace_back(superG_);
            break;
        case rp::Step::kRadio:
            writes.emplace_back(radio_);
            break;
        case rp::Step::kXr:
            writes.emplace_back(xr_.request);
            break;
        case rp::Step::kGOnly:
            writes.emplace_back(gOnly_.request);
            break;
        case rp::Step::kWmm:
            writes.emplace_back(wmm_.request);
            break;
        case rp::Step::kPreamble:
            writes.emplace_back(preamble_.request);
            break;
        case rp::Step::kAntenna:
            writes.emplace_back(antenna_.request);
            break;
        case rp::Step::kSnooping:
            writes.emplace_back(snooping_.request);
            break;
        }
    }
    if (!pages::writeInOrder(writes))
        return pages::showStatus(ui->StatusBar, rp::status(false));
    // The success status follows the restart wait.
    pages::waitForRestartUnlessSaved(this);
    pages::showStatus(ui->StatusBar, rp::status(true));
}

void TFM_Performace::BT_RDateRateClick() {
    const rules::Question question = rp::resetQuestion();
    if (!platform::confirm(question.caption, question.text))
        return;
    // The BG mode is read again so the default rates match the device's BG mode.
    if (bgMode_.answered)
        bgMode_.request->Refresh();
    // The flag is consumed by the next rateTableRead, which then keeps the refusal on the status
    // bar.
    resetRefused_ = !writeRates(rp::defaultRates(bgMode()));
    if (resetRefused_)
        pages::showStatus(ui->StatusBar, msg::k11gSettingError);
    // The rate table is read back; its read enables the buttons again when it ends.
    setButtons(false);
    rates_->Refresh();
}

void TFM_Performace::Bt_Refresh_aClick() {
    setButtons(false);
    guard([this] {
        // gOnly_ is read before the radio list; the other optional lists follow it.
        for (Optional* row : {&gOnly_})
            if (row->answered)
                row->request->Refresh();
        radio_->Refresh();
        for (Optional* row : {&preamble_, &wmm_, &bgMode_, &antenna_})
            if (row->answered)
                row->request->Refresh();
        if (superG_)
            superG_->Refresh();
        if (snooping_.answered)
            snooping_.request->Refresh();
    });
    // With a rate table the rules run when its read ends, and that read enables the buttons again.
    if (rates_) {
        rateControl_->Refresh();
        rates_->Refresh();
        return;
    }
    // Without a rate table the rules run here at once.
    guard([this] {
        bgModeRule();
        superGRule();
        rateItemsRule();
    });
    setButtons(true);
}
