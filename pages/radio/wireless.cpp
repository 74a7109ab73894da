/*
 * Builds the wireless page's controls, binds its SNMP requests and drives opening, refresh and
 * apply for the radio and channel settings. The constructor wires the handlers and calls
 * FormCreate, which reads capability flags, creates the request objects, picks the full or compact
 * layout, then reads radio, b/g mode, Super G and the channel lists in a fixed order. The Super G
 * selection decides which channel list fills the channel combo, and the static savedChannel
 * carries the normal channel across those switches. Apply runs the rules' checks, keeps their
 * write decisions in writes_, copies the chosen channels into the bound edits, writes through
 * writeAll and then refreshes, unless a check stopped it first.
 */
#include "pages/radio/wireless.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/channels.h"
#include "platform/prompter.h"
#include "snmplib/qv_exception.h"
#include "tables/wireless.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace tw = tables::wireless;

// Shared by every instance of the page; readRadio overwrites it with the device's channel on each
// read, and CB_ChanaChange overwrites it with the operator's choice.
QString TFM_Wirless::savedChannel;

TFM_Wirless::TFM_Wirless(QWidget* owner) : FormPage(owner) {
    StatusPanel = pages::addStatusPanel(ui->StatusBar);
    Ed_Keya = {ui->Ed_Key1a, ui->Ed_Key2a, ui->Ed_Key3a, ui->Ed_Key4a};
    Guest_ComboBox = {ui->Guest1_ComboBox, ui->Guest2_ComboBox, ui->Guest3_ComboBox};
    GuestEncry_ComboBox = {ui->GuestEncry1_ComboBox, ui->GuestEncry2_ComboBox,
                           ui->GuestEncry3_ComboBox};
    GuestKeyIndex_ComboBox = {ui->GuestKeyIndex1_ComboBox, ui->GuestKeyIndex2_ComboBox,
                              ui->GuestKeyIndex3_ComboBox};
    Ed_ReMAddra = {ui->Ed_ReMAddra0, ui->Ed_ReMAddra1, ui->Ed_ReMAddra2, ui->Ed_ReMAddra3,
                   ui->Ed_ReMAddra4, ui->Ed_ReMAddra5, ui->Ed_ReMAddra6, ui->Ed_ReMAddra7};

    // The second radio stays hidden: the module manages radio instance 1 only.
    ui->PC_Wirless->setTabVisible(1, false);
    // Disabling as well as hiding keeps the tab out of reach even if something makes it visible
    // again.
    ui->PC_Wirless->setTabEnabled(1, false);
    ui->PC_Wirless->setTabText(0, QStringLiteral("IEEE 802.11g"));
    ui->CB_SuperMode_jp->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    // The survey's hidden columns keep width 0.
    ui->SiteServeyListView->header()->setMinimumSectionSize(0);
    // With no stretch on the last section, hidden survey columns are not widened back to fill the
    // header.
    ui->SiteServeyListView->header()->setStretchLastSection(false);

    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_Wirless::Bt_ApplyClick);
    handle(ui->Bt_Refresh, &QPushButton::clicked, &TFM_Wirless::Bt_RefreshClick);
    handle(ui->Bt_Close, &QPushButton::clicked, &TFM_Wirless::Bt_CloseClick);
    handle(ui->CB_Chana, &QComboBox::activated, &TFM_Wirless::CB_ChanaChange);
    handle(ui->AD_SuperMode, &QComboBox::activated, &TFM_Wirless::AD_SuperModeChange);
    handle(ui->CB_SuperMode_jp, &QComboBox::activated, &TFM_Wirless::CB_SuperMode_jpChange);
    handle(ui->CB_AuSc, &QCheckBox::clicked, &TFM_Wirless::CB_AuScChange);
    handle(ui->ED_APModeTempComboBox, &QComboBox::activated,
           &TFM_Wirless::ED_APModeTempComboBoxtestChange);
    handle(ui->Ed_SecAuthaTemp, &QComboBox::activated, &TFM_Wirless::Ed_SecAuthaTempChange);
    handle(ui->Ed_SecAutha, &QComboBox::activated, &TFM_Wirless::Ed_SecAuthaChange);
    handle(ui->Ed_SecEncypa, &QComboBox::activated, &TFM_Wirless::Ed_SecEncypaChange);
    handle(ui->Ed_KeyType, &QComboBox::activated, &TFM_Wirless::Ed_KeyTypeChange);
    handle(ui->Ed_KeySize, &QComboBox::activated, &TFM_Wirless::Ed_KeySizeChange);
    handle(ui->Ed_SecValKeya, &QComboBox::activated, &TFM_Wirless::Ed_SecValKeyaChange);
    handle(ui->CB_AcntEnable, &QComboBox::activated, &TFM_Wirless::CB_AcntEnableChange);
    handle(ui->CB_SecRadiusMode, &QComboBox::activated, &TFM_Wirless::CB_SecRadiusModeChange);
    handle(ui->CB_SecAccountMode, &QComboBox::activated, &TFM_Wirless::CB_SecAccountModeChange);
    handle(ui->SiteScan, &QPushButton::clicked, &TFM_Wirless::SiteScanClick);
    handle(ui->SiteServeyListView, &QTreeWidget::itemClicked,
           &TFM_Wirless::SiteServeyListViewClick);

    // Construction: SSIDs at most 32 characters, accounting hidden until the device offers it.
    QvEditHooks::of(*ui->Ed_SSIDa).setMaxLength(32);
    QvEditHooks::of(*ui->Ed_SSIDg).setMaxLength(32);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->CB_AcntEnable, ui->Ed_AcntServer, ui->Ed_AcntPort,
                                         ui->Label25, ui->Label5, ui->Label26})
        w->hide();
    // The predicate is true while a site survey is under way, since surveyIdle is false only then.
    keepOpenWhile([this] { return !surveyIdle; });
    FormCreate();
}

TFM_Wirless::~TFM_Wirless() = default;

bool TFM_Wirless::FormCloseQuery() {
    return pages::Page::FormCloseQuery();
}

void TFM_Wirless::Bt_CloseClick() {
    close();
}

// --- Opening ---

void TFM_Wirless::FormCreate() {
    rogue_ = flag(pages::flags::Ed_Rogue);
    turbo_ = flag(pages::flags::ED_Turbomode);
    apModeMask_ = flag(pages::flags::APModeSupport);
    wdsSite_ = flag(pages::flags::Ed_spWDSSite);
    newMulti_ = flag(pages::flags::NewMultiSupport);
    mssidAndWds_ = flag(pages::flags::Ed_MssidAndWdssupport);
    keyTypeSup_ = flag(pages::flags::Ed_KeyTypeSup);
    spAccounting_ = flag(pages::flags::Ed_spAccounting);
    fwVer_ = flagText(pages::flags::Ed_FwVer);
    // The full layout needs the flag's text to be exactly "1"; any other text, an empty one
    // included, gives the compact layout.
    fullLayout = flagText(pages::flags::ifMultiSSID_Edit) == QLatin1String("1");

    // The radio list and the lists every layout has.
    // The radio of the tab shown: instance 1 only, neither read nor written for the other.
    radio_ = addRequest(std::span(tw::kRadio).first(tw::kRadioInstanceItems),
                        {.kind = MVT_SV, .status = ui->StatusBar});
    bgMode_ = addRequest(tw::kBgModeList);
    bgMode_->BindComboBox(0, ui->CB_bgModea);
    // For any other rogue_ value superG_ stays null, so each later use checks it and
    // AD_SuperModeChange picks no channel list.
    if (rogue_ == 0 || rogue_ == 1) {
        superG_ = addRequest(rogue_ == 0 ? std::span(tw::kSuperG0) : std::span(tw::kSuperG1));
        superG_->BindComboBox(0, ui->AD_SuperMode);
    }
    // A display string: "%s" keeps the blanks between the channels.
    dynChannels_ = addRequest(tw::kDynamicChannels);
    dynChannels_->BindFormat(0, "%s", ui->Ed_DynChLista);
    statChannels_ = addRequest(tw::kStaticChannels);
    statChannels_->BindFormat(0, "%s", ui->Ed_StatChLista);
    radioOnOff_ = addRequest(tw::kRadioOnOff, {.kind = MVT_SV});
    radioOnOff_->BindComboBox(0, ui->CbxRadio);
    multiOverWds_ = addRequest(tw::kMultiOverWds, {.kind = MVT_SV});
    multiOverWds_->timeout = 5000;
    multiOverWds_->BindComboBox(0, ui->CB_gmultioverwds);

    // 1. Layout, with the lists of the full layout.
    if (fullLayout) {
        // A QvException while building the full layout's lists is swallowed, so the radio, b/g
        // mode and channel steps below still run with whatever lists exist.
        try {
            fullLayoutLists();
        } catch (const QvException&) {
            // The page opens with what was built.
        }
    } else {
        // Only hides controls: no request is created for them, and autoScanSupported stays false,
        // so auto scan is never refreshed or written in this layout.
        compactLayout();
    }

    try {
        // 2. Radio list: the visible tab's controls only.
        radio_->BindFormat(0, "%s", ui->Ed_SSIDa);
        radio_->BindComboBox(1, ui->CB_SSIDBcasta);
        radio_->BindFormat(2, "%s", ui->Ed_Chana);
        radio_->BindFormat(3, "%s", ui->Ed_ChanLista);
        radio_->BindFormat(4, "%s", ui->Ed_RaFreqa);
        // The edits must be bound before this read; the read also sets savedChannel and fills an
        // empty channel list.
        readRadio();

        // 3. b/g mode decides which Super G selector is in charge.
        if (bgMode_->Refresh()) {
            // 11b only leaves no Super G choice: with turbo the Super G selector is fixed at its
            // third entry, without it the Japanese selector is fixed at Disable, and either is
            // locked.
            if (ui->CB_bgModea->currentText() == QLatin1String("11b only")) {
                if (turbo_ != 0) {
                    ui->AD_SuperMode->setCurrentIndex(2);
                    ui->AD_SuperMode->setEnabled(false);
                } else {
                    ui->CB_SuperMode_jp->setCurrentIndex(0);
                    ui->CB_SuperMode_jp->setEnabled(false);
                }
            } else {
                // Otherwise exactly one selector is enabled: AD_SuperMode when turbo_ is nonzero,
                // CB_SuperMode_jp when it is zero.
                ui->AD_SuperMode->setEnabled(turbo_ != 0);
                ui->CB_SuperMode_jp->setEnabled(turbo_ == 0);
            }
        }
        // 4. Super G.
        if (superG_)
            superG_->Refresh();
        // Without turbo the Japanese selector is the one in use, so it is set from the Super G
        // value just read.
        if (turbo_ == 0)
            mirrorSuperMode();
        // 5. The two Super G channel lists.
        readChannelLists();
        // 6. Radio again, radio on/off, multi over WDS.
        readRadio();
        radioOnOff_->Refresh();
        multiOverWds_->Refresh();
        // 7.
        AD_SuperModeChange();
        ED_APModeTempComboBoxtestChange();
        pages::fillChannelCombo(ui->CB_Chang, ui->Ed_ChanListg->text(), ui->Ed_Chang->text());
        QvEditHooks::of(*ui->Ed_SSIDa).setMaxLength(32);
        QvEditHooks::of(*ui->Ed_SSIDg).setMaxLength(32);
    } catch (const std::exception& e) {
        // Any std::exception ends the opening at that step; its text goes to the status bar and
        // the page stays open.
        pages::showStatus(ui->StatusBar, QString::fromUtf8(e.what()));
    }
}

void TFM_Wirless::compactLayout() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->CB_AuSc, ui->GroupBox1, ui->GroupBox2, ui->GroupBox3, ui->Authentication,
             ui->Ed_SecAutha, ui->Ed_SecAuthaTemp, ui->GroupBox4, ui->GroupBox5, ui->GroupBox6,
             ui->GroupBox7, ui->ED_ApMode, ui->ED_APModeTempComboBox})
        w->hide();
}

void TFM_Wirless::fullLayoutLists() {
    // Auto channel scan: offered when the device answers for it (a device without it is not
    // at fault, so its absence is not reported).
    autoScan_ = addRequest(tw::kAutoChannelScan, {.kind = MVT_SV});
    autoScan_->silentFailures = true;
    autoScan_->BindControl(0, ui->CB_AuSc);
    // The read's success is taken as support; failures stay silent, so a device without auto scan
    // only loses the checkbox.
    autoScanSupported = autoScan_->Refresh();
    ui->CB_AuSc->setVisible(autoScanSupported);

    buildApModeList();
    buildSecurityLists();
    buildSurveyLists();
    buildMultiSecurityLists();
    keySizeAndTypeItems();

    QvEditHooks::of(*ui->Ed_SSIDa).setMaxLength(32);
    QvEditHooks::of(*ui->Ed_SSID).setMaxLength(32);
    for (QLineEdit* e : Ed_ReMAddra)
        QvEditHooks::of(*e).setMaxLength(12);
    QvEditHooks::of(*ui->Ed_RoMAddra0).setMaxLength(12);
    for (QLineEdit* e : {ui->GroupKeyEdit, ui->GroupKeyPSKEdit})
        QvEditHooks::of(*e).setMaxLength(7);
    for (QLineEdit* e :
         {ui->RadiusServerEdit, ui->Ed_SecRadiusServer, ui->Ed_SecAccountServer, ui->Ed_AcntServer})
        QvEditHooks::of(*e).setMaxLength(15);
    for (QLineEdit* e : {ui->RadiusSecretEdit, ui->Ed_SecRadiusSecret, ui->PassPhrasePSKEdit})
        QvEditHooks::of(*e).setMaxLength(64);
    for (QLineEdit* e :
         {ui->RadiusportEdit, ui->Ed_SecRadiusport, ui->Ed_SecAccountPort, ui->Ed_AcntPort})
        QvEditHooks::of(*e).setMaxLength(5);

    apModeSelectorFill();
    modeLayout();
    securitySectionRule();
    asciiKeyDisplay();
}

// Reads the radio list; the device's channel is the saved channel. A device without a channel
// list gets channels 1 to 11, so that Apply never writes an empty channel.
void TFM_Wirless::readRadio() {
    // Each read makes the device's channel the saved one, discarding a channel chosen but not
    // applied.
    radio_->Refresh();
    savedChannel = ui->Ed_Chana->text();
    if (ui->Ed_ChanLista->text().isEmpty())
        ui->Ed_ChanLista->setText(pages::kDefaultChannelList);
}

void TFM_Wirless::readChannelLists() {
    // A failed read leaves the turbo list as the single channel 6, so switching Super G mode never
    // fills the combo from an empty list.
    if (!dynChannels_->Refresh())
        ui->Ed_DynChLista->setText(QStringLiteral("6"));
    if (!statChannels_->Refresh())
        ui->Ed_StatChLista->setText(QStringLiteral("6"));
}

bool TFM_Wirless::fillChannels(QLineEdit* list, QComboBox* combo, QLineEdit* value) {
    return pages::fillChannelCombo(combo, list->text(), value->text());
}

// The hidden Japanese selector shows the Super G entry of the same text, else "Enable".
void TFM_Wirless::mirrorSuperMode() {
    const int i = ui->CB_SuperMode_jp->findText(ui->AD_SuperMode->currentText());
    // Example: AD_SuperMode shows "Disable" and the Japanese list holds "Disable" and "Enable", so
    // index 0 is chosen; a text missing there falls back to "Enable".
    ui->CB_SuperMode_jp->setCurrentIndex(i >= 0 ? i : ui->CB_SuperMode_jp->findText("Enable"));
}

// --- Radio handlers ---

void TFM_Wirless::CB_ChanaChange() {
    // Remembered so that returning to the normal channel list restores this choice rather than the
    // device's channel.
    savedChannel = ui->CB_Chana->currentText();
}

void TFM_Wirless::CB_SuperMode_jpChange() {
    const int i = ui->AD_SuperMode->findText(ui->CB_SuperMode_jp->currentText());
    // An unknown text falls back to the first Super G entry; the call after it refills the
    // channels to match.
    ui->AD_SuperMode->setCurrentIndex(i >= 0 ? i : 0);
    AD_SuperModeChange();
}

void TFM_Wirless::CB_AuScChange() {
    // With automatic scan on, the device picks the channel, so the manual chooser is locked.
    ui->CB_Chana->setEnabled(!ui->CB_AuSc->isChecked());
}

// The channel list follows the Super G mode: turbo modes have their own channels.
void TFM_Wirless::AD_SuperModeChange() {
    const int i = ui->AD_SuperMode->currentIndex();
    QLineEdit* list = nullptr;
    if (rogue_ == 0) {
        // rogue_ 0 has three lists: index 1 static, index 2 dynamic, anything else normal; rogue_
        // 1 has index 1 dynamic, else normal. Other rogue_ values leave the combo as it is.
        list = i == 1 ? ui->Ed_StatChLista : i == 2 ? ui->Ed_DynChLista : ui->Ed_ChanLista;
    } else if (rogue_ == 1) {
        list = i == 1 ? ui->Ed_DynChLista : ui->Ed_ChanLista;
    }
    if (list) {
        // Example: with rogue_ 0 the operator picks channel 6, switches to index 2 (dynamic list)
        // and back to 0; Ed_Chana is set to "6" again, so the normal list reopens on 6.
        if (list == ui->Ed_ChanLista)
            ui->Ed_Chana->setText(savedChannel);
        // When the fill reports false and the combo has entries, the first entry is selected, so
        // the combo never shows no selection.
        if (!fillChannels(list, ui->CB_Chana, ui->Ed_Chana) && ui->CB_Chana->count() > 0)
            ui->CB_Chana->setCurrentIndex(0);
    }
    // A null CB_MultEnable counts as multi-SSID off when the rule decides whether to warn.
    if (const std::optional<QString> notice = rules::wireless::superGNotice(
            newMulti_, rogue_, ui->AD_SuperMode->currentIndex(),
            ui->CB_MultEnable && ui->CB_MultEnable->currentIndex() == 1))
        platform::message(QStringLiteral("Warning"), *notice);
}

// --- Refresh ---

void TFM_Wirless::Bt_RefreshClick() {
    // Disabled for the whole read and re-enabled after the catch, so an exception cannot leave the
    // button dead.
    ui->Bt_Refresh->setEnabled(false);
    try {
        readRadio();
        if (superG_)
            superG_->Refresh();
        readChannelLists();
        radioOnOff_->Refresh();
        if (fullLayout) {
            if (autoScanSupported)
                autoScan_->Refresh();
            apMode_->Refresh();
            readSecurityAtRefresh();
            // The site survey is read only when the device mode index is 3 or 4; other modes keep
            // the last survey shown.
            if (deviceMode() == 3 || deviceMode() == 4) {
                surveyTable_->rowNumber = 1;
                surveyTable_->Refresh();
                // Column 0 is hidden; the header's zero minimum section size lets it stay at width
                // 0.
                ui->SiteServeyListView->setColumnHidden(0, true);
            }
            // The layout and rule methods run after every read, because each one depends on values
            // the reads just replaced.
            macDisplayRule();
            keyFieldsRule();
            keyLengths();
            apModeSelectorFill();
            modeLayout();
            securitySectionRule();
            asciiKeyDisplay();
        }
        AD_SuperModeChange();
        ED_APModeTempComboBoxtestChange();
        pages::fillChannelCombo(ui->CB_Chang, ui->Ed_ChanListg->text(), ui->Ed_Chang->text());
    } catch (const std::exception& e) {
        pages::showStatus(ui->StatusBar, QString::fromUtf8(e.what()));
    }
    ui->Bt_Refresh->setEnabled(true);
}

// --- Apply ---

void TFM_Wirless::Bt_ApplyClick() {
    // 1-5. The checks, in the page's order (rules::wireless).
    rules::wireless::Apply checked = rules::wireless::apply(edit());
    // The checked values go back into the controls before the refusal test, so corrections show
    // even when nothing is written.
    showChecked(checked.edit);
    if (checked.refusal) {
        pages::refuse(*checked.refusal, this);
        // After a refusal only the MAC display rule is rerun, and no refresh follows, so the
        // operator's entries stay in view.
        if (fullLayout)
            macDisplayRule();
        return;
    }
    // writeAll reads these decisions, so they must be stored before it runs.
    writes_ = checked.writes;
    if (fullLayout && newMulti_ == 0)
        guestCleanup();
    // 6.
    ui->Ed_Chana->setText(ui->CB_Chana->currentText());
    ui->Ed_Chang->setText(ui->CB_Chang->currentText());
    // 7-8.
    if (fullLayout && !multiSsidConsistency()) {
        pages::showStatus(ui->StatusBar, QStringLiteral("Setting error!"));
        return;
    }
    // The restart wait runs only after a successful write; a failure reports an error, and both
    // paths then refresh.
    if (writeAll()) {
        pages::waitForRestartUnlessSaved(this);
        pages::showStatus(ui->StatusBar, QStringLiteral("Setting Success!"));
    } else {
        pages::showStatus(ui->StatusBar, QStringLiteral("Setting error!"));
    }
    // 9.
    Bt_RefreshClick();
}

// Each entry names a request or a write step, an optional condition and optional send choices;
// writeInOrder takes them in the listed order, radio first.
bool TFM_Wirless::writeAll() {
    // The compact layout writes only radio, Super G, auto scan and radio on/off; autoScanSupported
    // is always false here, so auto scan is skipped.
    if (!fullLayout)
        return pages::writeInOrder({{radio_, true, {.sends = writes_.radio}},
                                    {superG_, superG_ != nullptr},
                                    {autoScan_, autoScanSupported},
                                    {radioOnOff_}});
    // The full layout adds AP mode, the security write as a callback, key type, accounting and,
    // for enterprise security, the secondary RADIUS and accounting servers, each skipped when its
    // request was never created.
    return pages::writeInOrder(
        {{radio_, true, {.sends = writes_.radio}},
         {superG_, superG_ != nullptr},
         {apMode_, true, {.sends = writes_.apMode}},
         {autoScan_, autoScanSupported},
         {radioOnOff_},
         {[this] { return securityWrite(); }},
         {keyType_, keyTypeSupported && keyType_ != nullptr},
         {accounting_, accountingShown && accounting_ != nullptr, {.sends = writes_.accounting}},
         {secondaryRadius_, writes_.enterprise && secondaryRadius_ != nullptr},
         {secondaryAccounting_, writes_.enterprise && secondaryAccounting_ != nullptr}});
}
