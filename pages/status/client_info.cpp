/*
 * Lists the wireless clients and, for some AP modes, the WDS peers that the device reports. Each
 * list takes two steps: an asynchronous SET of a trigger asks the device to gather its data, and
 * the trigger's answer starts an asynchronous table read. The client table goes into
 * ClientListView, and rebuildClientList copies it into User_ListView with labels. The WDS table
 * goes straight into its shown view through WdsRows. clientDetecting_ and wdsDetecting_ stay set
 * from trigger to read, so the refresh buttons, the timer and a close cannot overlap a detection.
 */
#include "pages/status/client_info.h"

#include "binding/list_view_rows.h"
#include "pages/transfer/command_step.h"
#include "platform/timers.h"
#include "tables/client_info.h"

#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <span>

namespace tci = tables::client_info;

namespace {

// Period of the automatic client re-detection timer, in milliseconds.
constexpr int kDetectMs = 10000;
constexpr int kTriggerTimeout = 1000; // hundredths: 10 s for the device to gather its stations

// The WDS table skips rows that name no station, and numbers the others from 1.
class WdsRows : public New_req2Edit {
public:
    using New_req2Edit::New_req2Edit;
    void RowReceived() override {
        // A row is dropped only when a list view is attached and its watched value is a blank or
        // all-zero MAC address; dropped rows never reach the base class, so they take no row
        // number.
        if (listView && TClientInformation::noStation(vars.item(watchedIndex).value))
            return;
        New_req2Edit::RowReceived();
    }
};

} // namespace

TClientInformation::TClientInformation(QWidget* owner) : FormPage(owner) {
    panel_ = pages::addStatusPanel(ui->StatusBar);
    setStatusOutput(panel_);
    qv::PrepareListView(*ui->User_ListView);
    ui->User_ListView->setHeaderLabels({"Index", "Client MAC Address", "Band", "Authentication",
                                        "Signal", "Power Saving Mode", "SSID"});
    qv::PrepareListView(*ui->LV_WDSInfo_User);
    timer_ = platform::makeTimer(this, kDetectMs);
    connect(timer_, &QTimer::timeout, this, [this] { guard([this] { Timer1Timer(); }); });
    handle(ui->Bt_Rfrsh, &QPushButton::clicked, &TClientInformation::Bt_RfrshClick);
    handle(ui->Bt_WDSRefresh, &QPushButton::clicked, &TClientInformation::Bt_WDSRefreshClick);
    connect(ui->Bt_Close, &QPushButton::clicked, this, &TClientInformation::reject);
    connect(ui->Bt_WDSClose, &QPushButton::clicked, this, &TClientInformation::reject);
    guard([this] { FormCreate(); });
}

void TClientInformation::FormCreate() {
    mode_ = addRequest(tci::kMode, {.kind = MVT_SV, .status = panel_});
    pages::bind(*mode_, {{tci::kApMode, ui->CB_APMode11a}});
    mode_->Refresh();
    // Read right after the Refresh above; the WDS tab shows only for mode index 1 or 2, and only
    // when the Ed_WDSInfoNotSupport flag is not 1.
    const int mode = ui->CB_APMode11a->currentIndex();
    const bool wds =
        (mode == 1 || mode == 2) && flag(pages::flags::Ed_WDSInfoNotSupport) != 1;
    ui->PageControl1->setTabVisible(1, wds);

    clientTrigger_ = addRequest(tci::kClientTrigger,
                                {.kind = MVT_SV, .asynchronous = true, .timeout = kTriggerTimeout});
    pages::bind(*clientTrigger_, {{tci::kGetClient, ui->IfGetInfo0}});
    clientTrigger_->OnSetCompleteLater(
        this, [this](const QvSNMPError& e) { guard([&] { clientTriggerAnswered(e); }); });

    // This flag picks the table definition. It also decides whether column 6 is shown and whether
    // the third value is shown raw or mapped to an authentication label.
    ssidVariant_ = flag(pages::flags::Ed_ClientAddSSID) == 1;
    clientTable_ =
        addRequest(ssidVariant_ ? std::span<const QvSNMPVarDef>(tci::kClientTableSsid)
                                : std::span<const QvSNMPVarDef>(tci::kClientTable),
                   {.kind = MVT_UMV, .keyCount = 1, .status = panel_, .asynchronous = true});
    // Without the SSID the column takes no room (a header keeps a minimum width: hidden).
    ui->User_ListView->setColumnHidden(6, !ssidVariant_);
    if (ssidVariant_)
        ui->User_ListView->resizeColumnToContents(6);
    // The raw rows land here; User_ListView is filled only by rebuildClientList.
    clientTable_->AttachListView(ui->ClientListView, true);
    clientTable_->OnGetCompleteLater(
        this, [this](const QvSNMPError& e) { guard([&] { clientTableRead(e); }); });
    // The first detection starts while the page is being built; the timer only takes over once the
    // page is shown.
    detectClients();

    if (wds) {
        wdsTrigger_ = addRequest(tci::kWdsTrigger, {.kind = MVT_SV, .asynchronous = true});
        pages::bind(*wdsTrigger_, {{tci::kWdsGet, ui->CB_WDSGetA}});
        wdsTrigger_->OnSetCompleteLater(
            this, [this](const QvSNMPError& e) { guard([&] { wdsTriggerAnswered(e); }); });
        wdsTable_ = addRequest<WdsRows>(
            tci::kWdsTable,
            {.kind = MVT_UMV, .keyCount = 1, .status = panel_, .asynchronous = true});
        wdsTable_->AttachListView(ui->LV_WDSInfo_User, true);
        // Row numbering of the WDS list starts at 1; wdsTriggerAnswered resets it before each
        // read.
        wdsTable_->rowNumber = 1;
        wdsTable_->OnGetCompleteLater(
            this, [this](const QvSNMPError& e) { guard([&] { wdsTableRead(e); }); });
        Bt_WDSRefreshClick();
    }
}

void TClientInformation::showEvent(QShowEvent* event) {
    FormPage::showEvent(event);
    // Once a close has been asked, the timer stays stopped so that no new detection starts.
    if (!closeAsked())
        timer_->start();
}

namespace {

// The label of a number the client list shows, from the same lists kw9100-settings writes; a
// blank for a number the page does not know.
QString shownLabel(std::span<const QvOptionSource> options, const QString& value) {
    // Matches on the decimal text of each option's value: "2" finds the option whose value is 2.
    // The first match wins.
    for (const QvOptionSource& o : options)
        if (value == QString::number(o.value))
            return QString::fromLatin1(o.label);
    return QStringLiteral(" ");
}

} // namespace

QString TClientInformation::bandText(const QString& value) {
    return shownLabel(tci::kBandOptions, value);
}

QString TClientInformation::authenticationText(const QString& value) {
    return shownLabel(tci::kAuthenticationOptions, value);
}

QString TClientInformation::powerSavingText(const QString& value) {
    return shownLabel(tci::kPowerSavingOptions, value);
}

bool TClientInformation::noStation(const QString& mac) {
    // Matches strings made only of '0', ':', '-' and ' ', and the empty string too. For example,
    // "00-00-00-00-00-00" counts as no station, while "00:1A:00:00:00:00" does not.
    static const QRegularExpression kZeros(QStringLiteral("^[0:\\- ]*$"));
    return kZeros.match(mac).hasMatch();
}

void TClientInformation::status(const QString& text) {
    pages::showStatus(panel_, text);
}

void TClientInformation::detectClients() {
    // Set before the SET goes out, so a timer tick or a click arriving while it is pending returns
    // early.
    clientDetecting_ = true;
    ui->IfGetInfo0->setCurrentIndex(1); // "acquire"
    status(QStringLiteral("Detect Client Info..."));
    // Old rows disappear as soon as detection starts, so a failed detection leaves the list empty.
    ui->User_ListView->clear();
    QvSNMPError failure;
    // A SET refused at once gets the same handling as a failed late answer, so the flag is cleared
    // either way.
    if (!pages::applyCommand(*clientTrigger_, failure))
        clientTriggerAnswered(failure);
}

void TClientInformation::Bt_RfrshClick() {
    if (clientDetecting_ || closeAsked())
        return; // the detection under way will show its rows
    detectClients();
}

void TClientInformation::Timer1Timer() {
    if (clientDetecting_ || closeAsked())
        return; // a slow walk is not overtaken by the next detection
    detectClients();
}

void TClientInformation::clientTriggerAnswered(const QvSNMPError& answer) {
    if (answer.code != 0) {
        status(QStringLiteral("Detect timed out!") + answer.text);
        ui->NumOfRecord->setText(QString::number(ui->User_ListView->topLevelItemCount()));
        clientDetecting_ = false;
        return;
    }
    // The flag stays set until clientTableRead gets the read's answer.
    clientTable_->Refresh();
    status(QStringLiteral("Get Client info...!"));
}

void TClientInformation::clientTableRead(const QvSNMPError& result) {
    // The flag is cleared even when the read fails; the list is rebuilt only on success, but the
    // count is updated in both cases.
    clientDetecting_ = false;
    status(result.text);
    if (result.code == 0)
        rebuildClientList();
    ui->NumOfRecord->setText(QString::number(ui->User_ListView->topLevelItemCount()));
}

void TClientInformation::rebuildClientList() {
    const int columns = ssidVariant_ ? 7 : 6;
    ui->User_ListView->clear();
    int number = 0;
    for (int r = 0; r < ui->ClientListView->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* raw = ui->ClientListView->topLevelItem(r);
        // Column 0 of the raw list is the row's index; the values follow.
        auto sub = [raw](int i) { return raw->text(i + 1); };
        if (noStation(sub(0)))
            continue;
        // number counts only the kept rows, so skipped zero addresses leave no gaps. For example,
        // raw values "aa:bb:…", "2", "3", "45", "1" give the row "1", the MAC, the band label, the
        // third value, "45  %" and the power-saving label.
        QStringList row{QString::number(++number),
                        sub(0),
                        bandText(sub(1)),
                        ssidVariant_ ? sub(2) : authenticationText(sub(2)),
                        sub(3) + QStringLiteral("  %"),
                        powerSavingText(sub(4))};
        if (columns == 7)
            row << sub(5);
        new QTreeWidgetItem(ui->User_ListView, row);
    }
    // Whole addresses and SSIDs: a cut MAC address cannot be told from its neighbours.
    for (int c = 1; c < columns; ++c)
        ui->User_ListView->resizeColumnToContents(c);
}

void TClientInformation::Bt_WDSRefreshClick() {
    // wdsTrigger_ is null when FormCreate found no WDS mode, so the button then does nothing.
    if (!wdsTrigger_ || wdsDetecting_ || closeAsked())
        return;
    wdsDetecting_ = true;
    ui->CB_WDSGetA->setCurrentIndex(1); // "get"
    status(QStringLiteral("Detect WDS Info..."));
    QvSNMPError failure;
    if (!pages::applyCommand(*wdsTrigger_, failure))
        wdsTriggerAnswered(failure);
}

void TClientInformation::wdsTriggerAnswered(const QvSNMPError& answer) {
    if (answer.code != 0) {
        status(QStringLiteral("Detect timed out!") + answer.text);
        ui->Lab_WDSRecordNum->setText(QString::number(ui->LV_WDSInfo_User->topLevelItemCount()));
        wdsDetecting_ = false;
        return;
    }
    wdsTable_->rowNumber = 1;
    wdsTable_->Refresh();
    status(QStringLiteral("Get WDS info...!"));
}

void TClientInformation::wdsTableRead(const QvSNMPError& result) {
    wdsDetecting_ = false;
    status(result.text);
    // WDS rows are written directly into the shown view, so the count is taken there.
    ui->Lab_WDSRecordNum->setText(QString::number(ui->LV_WDSInfo_User->topLevelItemCount()));
}

bool TClientInformation::FormCloseQuery() {
    // Answers still to come would reach a closed page: the close waits for them (the page kit
    // carries it out once they are in), and no detection starts meanwhile.
    timer_->stop();
    // Page::FormCloseQuery is consulted only when neither detection is pending.
    return !clientDetecting_ && !wdsDetecting_ && Page::FormCloseQuery();
}
