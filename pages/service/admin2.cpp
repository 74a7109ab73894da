/*
 * Reads every management setting when the page is built, hides the parts whose silent request
 * could not be read, and keeps the read flags, a console snapshot in device_ and the stored
 * password for Apply. Address ranges use two requests on one table: ranges_ walks every row so one
 * can be chosen and written, and display_ walks it again to list the used rows in ListView_User.
 * Add and Del write one row and then relist both walks. OK runs checksPass, then writes login,
 * limit, managers, console, ping, traps, WLAN and VLAN in that order, switching the console in
 * stages and restoring it when a failure leaves it half done.
 */
#include "pages/service/admin2.h"

#include "binding/choice.h"
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "binding/radio_group.h"
#include "pages/common/console.h"
#include "platform/prompter.h"
#include "rules/admin2.h"
#include "rules/messages.h"
#include "tables/admin2.h"

#include <initializer_list>
#include <QTreeWidget>

using namespace tables::admin2;
namespace msg = rules::msg;
namespace console = pages::console;

namespace {
// Fifteen characters hold the longest dotted IPv4 address, 255.255.255.255.
constexpr int kAddressLength = 15;
// Time-out given to ranges_, the walk used to choose and write rows.
constexpr int kRowListTimeout = 1000;
// Time-out given to display_, the walk that fills ListView_User; ten times the row walk's.
constexpr int kDisplayListTimeout = 10000;
} // namespace

TFM_Admin2::TFM_Admin2(QWidget* owner) : FormPage(owner) {
    handle(ui->OK, &QPushButton::clicked, &TFM_Admin2::OKClick);
    handle(ui->Cancel, &QPushButton::clicked, &TFM_Admin2::CancelClick);
    // All three radio buttons share one handler, which reads all three states at once.
    for (QRadioButton* rb : {ui->RB_None, ui->RB_Telnet, ui->RB_SHH})
        handle(rb, &QRadioButton::clicked, &TFM_Admin2::RB_NoneClick);
    handle(ui->CkBx_ManagerState, &QCheckBox::clicked, &TFM_Admin2::CkBx_ManagerStateClick);
    handle(ui->CheckBox_VID, &QCheckBox::clicked, &TFM_Admin2::CheckBox_VIDClick);
    // Selection changes, not clicks, drive the Del button, so keyboard selection counts too.
    handle(ui->ListView_User, &QTreeWidget::itemSelectionChanged, &TFM_Admin2::ListView_UserClick);
    handle(ui->Btn_Add, &QPushButton::clicked, &TFM_Admin2::Btn_AddClick);
    handle(ui->Btn_Del, &QPushButton::clicked, &TFM_Admin2::Btn_DelClick);
    FormCreate();
}

TFM_Admin2::~TFM_Admin2() = default;

pages::login::Fields TFM_Admin2::fields() const {
    return {ui->Ed_Usr, ui->Ed_OPwd, ui->Ed_NPwd, ui->Ed_CNP, ui->Ed_Pwd};
}

void TFM_Admin2::FormCreate() {
    ui->RG_TrapStatus->setColumns(2);
    guard([this] {
        // The mssid_ and vlan_ states are read once, synchronously, into CB_Mussid and CB_VLAN.
        mssid_ = addRequest(kMssidState, {.status = ui->StatusBar});
        pages::bind(*mssid_, {{0, ui->CB_Mussid}});
        mssid_->Refresh();
        vlan_ = addRequest(kVlanState, {.status = ui->StatusBar});
        pages::bind(*vlan_, {{0, ui->CB_VLAN}});
        vlan_->Refresh();

        // Optional parts: a device that does not answer for them does not have them.
        wlan_ = addRequest(kWlanManagement, {.silent = true});
        pages::bind(*wlan_, {{0, ui->CB_WLAN}});
        // wlanRead_ records whether the read succeeded; besides hiding the controls here, it later
        // decides whether checksPass looks at CB_WLAN and whether OK writes wlan_.
        wlanRead_ = wlan_->Refresh();
        ui->Label_wlan->setVisible(wlanRead_);
        ui->CB_WLAN->setVisible(wlanRead_);

        vid_ = addRequest(kManagementVlan, {.silent = true});
        pages::bind(*vid_, {{kVidState, ui->CheckBox_VID}, {kVid, ui->Ed_VID}});
        // vidRead_ works the same way for the management VLAN checkbox and its id edit.
        vidRead_ = vid_->Refresh();
        ui->CheckBox_VID->setVisible(vidRead_);
        ui->Ed_VID->setVisible(vidRead_);
        // Brings Ed_VID's enabled state in line with the checkbox value just read.
        CheckBox_VIDClick();

        // Ranges where the device has them, else the two single addresses.
        rangesSupported_ = flag(pages::flags::Ed_ipRangeSupported) == 1;
        ui->RangeBox->setVisible(rangesSupported_);
        ui->SingleBox->setVisible(!rangesSupported_);
        if (rangesSupported_) {
            // ranges_ keeps every row of the table, free ones too, so Add can pick a free row and
            // Del can find the row to blank.
            ranges_ = addRequest(kRanges, {.kind = MVT_UMV,
                                           .keyCount = 1,
                                           .status = ui->StatusBar,
                                           .asynchronous = true,
                                           .timeout = kRowListTimeout});
            pages::bind(
                *ranges_,
                {{kRangeId, ui->LA_Index}, {kRangeFrom, ui->Ed_From}, {kRangeTo, ui->Ed_To}});
            // The row written shows in the hidden edits; a walk shows none.
            ranges_->showEachRow = false;
            // The device's answer to a row write lands in rowWritten_, which writeRow reads once
            // waitForAnswer returns.
            ranges_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
                rowWritten_ = e;
            };
            // display_ reads the same table only to fill ListView_User; rows whose kRangeFrom
            // column shows kFreeAddress are skipped, so the list shows used ranges only.
            display_ = addRequest<New_req2Edit>(kRanges, {.kind = MVT_UMV,
                                                          .keyCount = 1,
                                                          .status = ui->StatusBar,
                                                          .asynchronous = true,
                                                          .timeout = kDisplayListTimeout});
            display_->skipText = msg::kFreeAddress;
            display_->watchedIndex = kRangeFrom;
            display_->AttachListView(ui->ListView_User, false);
            // Both walks are asynchronous; rangesListed reports when both have ended.
            ranges_->Refresh();
            display_->Refresh();
        }

        // limit_ is read asynchronously, so its value may arrive after FormCreate has already set
        // up the address fields.
        limit_ = addRequest(kLimitState, {.status = ui->StatusBar, .asynchronous = true});
        pages::bind(*limit_, {{0, ui->CkBx_ManagerState}});
        // When the state arrives, the address edits are tidied and enabled again to match it.
        limit_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError&) {
            tidyAddresses();
            CkBx_ManagerStateClick();
        };
        // writeAnswered reads limitWritten_ after waiting for the device's answer.
        limit_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            limitWritten_ = e;
        };
        limit_->Refresh();

        // telnet_ carries both the telnet state and CB_Timeout's value.
        telnet_ = addRequest(kTelnet, {.status = ui->StatusBar});
        pages::bind(*telnet_, {{tables::misc::kTelnetState, ui->CB_Telnet},
                               {tables::misc::kTimeout, ui->CB_Timeout}});
        telnet_->Refresh();
        ssh_ = addRequest(kSsh, {.silent = true});
        pages::bind(*ssh_, {{tables::misc::kSshState, ui->CB_SHH}});
        // Without an SSH answer the SSH radio is hidden and writeConsole leaves ssh_ out.
        sshRead_ = ssh_->Refresh();
        ui->RB_SHH->setVisible(sshRead_);

        login_ = addRequest(kLogin, {.status = ui->StatusBar});
        pages::bind(*login_, {{tables::admin::kUserName, ui->Ed_Usr},
                              {tables::admin::kPassword, ui->Ed_Pwd}});
        if (login_->Refresh())
            storedPassword_ = ui->Ed_Pwd->text();
        // Only the old-password check needs it; no field shows it.
        ui->Ed_Pwd->clear();
        // managers_ exists only without ranges; its write in OK is gated by managerFlag_, which
        // CkBx_ManagerStateClick keeps false whenever ranges are supported.
        if (!rangesSupported_) {
            managers_ = addRequest(kManagerAddresses, {.kind = MVT_SV, .status = ui->StatusBar});
            pages::bind(*managers_, {{kManagerIp1, ui->Ed_IP1}, {kManagerIp2, ui->Ed_IP2}});
            managers_->Refresh();
        }

        trapCapability_ = addRequest(kTrapCapability, {.silent = true});
        pages::bind(*trapCapability_, {{0, ui->Ed_TrapSupport}});
        trapCapability_->Refresh();
        // The capability edit holds the device's answer; only the exact text 1 shows the trap
        // group and lets OK write traps_.
        trapsShown_ = ui->Ed_TrapSupport->text() == QLatin1String("1");
        ui->GB_Trap->setVisible(trapsShown_);
        if (trapsShown_) {
            // traps_ exists only when traps are shown, and its OK entry carries trapsShown_.
            traps_ = addRequest(kTraps, {.status = ui->StatusBar, .asynchronous = true});
            pages::bind(*traps_, {{kTrapStatus, ui->RG_TrapStatus},
                                  {kSystemTrap, ui->Ch_SystemTrap},
                                  {kWirelessTrap, ui->Ch_WirelessTrap}});
            traps_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
                trapsWritten_ = e;
            };
            traps_->Refresh();
        }
        pingCapability_ = addRequest(kPingCapability, {.silent = true});
        pages::bind(*pingCapability_, {{0, ui->Ed_PingSupport}});
        pingCapability_->Refresh();
        // Ping follows the same rule: only the text 1 shows the group, creates ping_ and lets OK
        // write it.
        pingShown_ = ui->Ed_PingSupport->text() == QLatin1String("1");
        ui->GB_Ping->setVisible(pingShown_);
        if (pingShown_) {
            ping_ = addRequest(kPing, {.status = ui->StatusBar});
            pages::bind(*ping_, {{0, ui->CB_Ping}});
            ping_->Refresh();
        }
    });
    pages::login::setLimits(fields());
    // Both the single manager addresses and the range entry edits are capped at kAddressLength.
    for (QLineEdit* e : {ui->Ed_IP1, ui->Ed_IP2, ui->Ed_FromIP, ui->Ed_ToIP})
        QvEditHooks::of(*e).setMaxLength(kAddressLength);
    // Telnet wins when both consoles read as enabled; SSH counts only if ssh_ was read.
    if (console::enabled(ui->CB_Telnet))
        ui->RB_Telnet->setChecked(true);
    else if (console::enabled(ui->CB_SHH) && sshRead_)
        ui->RB_SHH->setChecked(true);
    else
        ui->RB_None->setChecked(true);
    // The time-out combo is usable only while a protocol is chosen, as RB_NoneClick also keeps it.
    ui->CB_Timeout->setEnabled(!ui->RB_None->isChecked());
    // device_ now holds the console as read; restoreConsole writes it back after a failed switch.
    rememberConsole();
    // Run here as well in case the asynchronous limit read has not answered yet; its OnGetComplete
    // runs the same pair.
    tidyAddresses();
    CkBx_ManagerStateClick();
}

// True when ranges are not supported, so ranges_ stays null, or when neither walk is still busy;
// display_ exists whenever ranges_ does.
bool TFM_Admin2::rangesListed() const {
    return !ranges_ || (!ranges_->busy && !display_->busy);
}

void TFM_Admin2::CancelClick() {
    close();
}

// Turns the radio choice into the two console combos: the checked protocol gets kEnable and the
// other kDisable, and with None both get kDisable.
void TFM_Admin2::RB_NoneClick() {
    const bool none = ui->RB_None->isChecked();
    console::set(ui->CB_Telnet, ui->RB_Telnet->isChecked() ? console::kEnable : console::kDisable);
    console::set(ui->CB_SHH, ui->RB_SHH->isChecked() ? console::kEnable : console::kDisable);
    ui->CB_Timeout->setEnabled(!none);
}

// With ranges supported, the box enables only the range entry and Add; without ranges, only the
// two single addresses. Example: ranges supported and box on gives range edits on, Ed_IP1 and
// Ed_IP2 off, and managerFlag_ false.
void TFM_Admin2::CkBx_ManagerStateClick() {
    const bool on = ui->CkBx_ManagerState->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->Ed_FromIP), static_cast<QWidget*>(ui->Ed_ToIP),
                       static_cast<QWidget*>(ui->Btn_Add)})
        w->setEnabled(on && rangesSupported_);
    for (QWidget* w : {ui->Ed_IP1, ui->Ed_IP2})
        w->setEnabled(on && !rangesSupported_);
    // managerFlag_ later decides whether the single addresses are passed to the checks, rewritten
    // through managerAddress and written by managers_.
    managerFlag_ = on && !rangesSupported_;
}

void TFM_Admin2::CheckBox_VIDClick() {
    ui->Ed_VID->setEnabled(ui->CheckBox_VID->isChecked());
}

// Del needs a selected list row; the manager-state rule is then applied again.
void TFM_Admin2::ListView_UserClick() {
    ui->Btn_Del->setEnabled(!ui->ListView_User->selectedItems().isEmpty());
    CkBx_ManagerStateClick();
}

// Single address edits showing the free-address text are blanked, the range entry edits emptied,
// and Del disabled until a row is selected again.
void TFM_Admin2::tidyAddresses() {
    for (QLineEdit* e : {ui->Ed_IP1, ui->Ed_IP2})
        if (e->text() == msg::kFreeAddress)
            e->clear();
    ui->Ed_FromIP->clear();
    ui->Ed_ToIP->clear();
    ui->Btn_Del->setEnabled(false);
}

// Searches every row of ranges_, free ones included, for the first row whose two ends both equal
// the given texts.
int TFM_Admin2::findRow(const QString& from, const QString& to) const {
    const qv::TableRows& rows = ranges_->rows;
    for (int i = 0; i < rows.count(); ++i)
        if (rows.cell(i, kRangeFrom) == from && rows.cell(i, kRangeTo) == to)
            return i;
    return -1;
}

void TFM_Admin2::relist() {
    ui->ListView_User->clear();
    // The numbering of the list restarts at 1 as it is refilled.
    display_->rowNumber = 1;
    // ranges_ is read again too, so findRow and addRange see the row just written.
    ranges_->Refresh();
    display_->Refresh();
}

// Choosing the row points the bound hidden edits Ed_From and Ed_To at it; their new texts are what
// the write sends.
bool TFM_Admin2::writeRow(int row, const QString& from, const QString& to) {
    ranges_->ChooseRow(row);
    ui->Ed_From->setText(from);
    ui->Ed_To->setText(to);
    // Reset before the write so that a code left by an earlier answer cannot count for this one.
    rowWritten_ = {};
    // refreshAfter is off because relist rereads both walks after a success.
    if (!pages::apply(*ranges_, {.refreshAfter = false}))
        return false;
    pages::waitForAnswer(*ranges_);
    if (rowWritten_.code != 0)
        return false;
    relist();
    return true;
}

// Without ranges there is no table to add to.
void TFM_Admin2::Btn_AddClick() {
    if (!ranges_)
        return;
    // Every used row is compared: the walk must have ended.
    pages::waitForAnswer(*ranges_);
    // Every row's ends go to addRange, which also uses the listed count and returns either the row
    // to write or a refusal.
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < ranges_->rows.count(); ++i)
        rows.emplace_back(ranges_->rows.cell(i, kRangeFrom), ranges_->rows.cell(i, kRangeTo));
    const QString from = ui->Ed_FromIP->text();
    const QString to = ui->Ed_ToIP->text();
    const rules::admin2::RangeAdd add =
        rules::admin2::addRange(from, to, ui->ListView_User->topLevelItemCount(), rows);
    // A refusal may ask for both entry edits to be emptied before it is shown.
    if (add.refusal) {
        if (add.clearBoth) {
            ui->Ed_FromIP->clear();
            ui->Ed_ToIP->clear();
        }
        return void(pages::refuse(*add.refusal, this));
    }
    // The entry edits are emptied only after the row was written, so a failed write leaves them
    // for another try.
    if (!writeRow(add.row, from, to))
        return pages::showStatus(ui->StatusBar, msg::kSettingError);
    ui->Ed_FromIP->clear();
    ui->Ed_ToIP->clear();
    pages::showStatus(ui->StatusBar, msg::kSetOk);
}

// Deleting writes kFreeAddress into both ends of the matching row; display_ skips such rows, so
// the range drops out of the list after relist.
void TFM_Admin2::Btn_DelClick() {
    const QList<QTreeWidgetItem*> selected = ui->ListView_User->selectedItems();
    if (!ranges_ || selected.isEmpty())
        return;
    // findRow needs the finished walk, as Add does.
    pages::waitForAnswer(*ranges_);
    // The selected item's columns at kRangeFrom and kRangeTo give the ends to look for.
    const int row = findRow(selected.first()->text(kRangeFrom), selected.first()->text(kRangeTo));
    // When no row has those ends, rangeGone's refusal is shown and nothing is written.
    if (row < 0)
        return void(pages::refuse(rules::admin2::rangeGone(), this));
    if (!writeRow(row, msg::kFreeAddress, msg::kFreeAddress))
        return pages::showStatus(ui->StatusBar, QStringLiteral("Delete Error!"));
    pages::showStatus(ui->StatusBar, QStringLiteral("Delete OK!"));
}

// result refers to the member that the request's OnSetComplete fills, so its code is read only
// after waitForAnswer, once the device has answered.
bool TFM_Admin2::writeAnswered(QvSNMPRequest2Edits& request, const QvSNMPError& result) {
    if (!pages::apply(request))
        return false;
    pages::waitForAnswer(request);
    return result.code == 0;
}

// Snapshot of the three console combos, taken after the first read and after every successful
// Apply.
void TFM_Admin2::rememberConsole() {
    device_ = {ui->CB_Telnet->currentText(), ui->CB_Timeout->currentText(),
               ui->CB_SHH->currentText()};
}

// telnet_ is always written with telnetSends_; ssh_ only when it was read.
bool TFM_Admin2::writeConsole() {
    return pages::writeInOrder({{telnet_, true, {.sends = telnetSends_}}, {ssh_, sshRead_}});
}

// Puts the combos back to device_ and writes them, so a console switched off by a failed Apply
// comes back as it was.
void TFM_Admin2::restoreConsole() {
    console::set(ui->CB_Telnet, device_.telnet);
    console::set(ui->CB_SHH, device_.ssh);
    console::set(ui->CB_Timeout, device_.timeout);
    telnetSends_ = console::leaveOutUnchosen(telnet_->vars, tables::misc::kTimeout, ui->CB_Timeout);
    // The outcome is not checked; both callers report the original failure either way.
    writeConsole();
}

// Checked in the order telnet, then SSH; with neither checked the result is kNone.
rules::console::Protocol TFM_Admin2::protocol() const {
    return ui->RB_Telnet->isChecked() ? rules::console::kTelnet
           : ui->RB_SHH->isChecked()  ? rules::console::kSsh
                                      : rules::console::kNone;
}

bool TFM_Admin2::checksPass() {
    // One record of every value the rules check, in the order rules::admin2::check takes them,
    // with the stored password given separately.
    const rules::Check refusal = rules::admin2::check(
        {vidRead_, ui->CheckBox_VID->isChecked(), ui->Ed_VID->text(),
         ui->CB_Mussid->currentText() != console::kDisable,
         ui->CB_VLAN->currentText() != console::kDisable, protocol(), qv::HasChoice(ui->CB_Timeout),
         wlanRead_, qv::HasChoice(ui->CB_WLAN), pingShown_, qv::HasChoice(ui->CB_Ping), trapsShown_,
         qv::HasChoice(ui->RG_TrapStatus), managerFlag_, ui->Ed_IP1->text(), ui->Ed_IP2->text(),
         pages::login::edit(fields())},
        storedPassword_);
    // An empty result means nothing was refused.
    if (!refusal)
        return true;
    // A refused VLAN id may ask for the checkbox itself to be cleared, which also disables Ed_VID.
    if (refusal->field == u"CheckBox_VID" && refusal->clear) {
        ui->CheckBox_VID->setChecked(false);
        CheckBox_VIDClick();
    }
    // A bad address or login leaves the address fields tidied before the focus moves.
    static const QStringList kTidied = {"Ed_IP1", "Ed_IP2", "Ed_OPwd", "Ed_Usr", "Ed_NPwd"};
    // The refusal is shown without moving the focus; the focus is set by hand below, after any
    // tidying.
    rules::Refusal shown = *refusal;
    shown.focus = false;
    pages::refuse(shown, this);
    if (kTidied.contains(refusal->field))
        tidyAddresses();
    // The field is found by object name; a name with no matching child leaves the focus where it
    // is.
    if (refusal->focus && !refusal->field.isEmpty())
        if (QWidget* field = findChild<QWidget*>(refusal->field))
            field->setFocus();
    return false;
}

void TFM_Admin2::OKClick() {
    if (!checksPass())
        return;
    // The list's item count must be final before emptyRangeList judges it, so the display walk is
    // awaited.
    if (rangesSupported_ && ui->CkBx_ManagerState->isChecked())
        pages::waitForAnswer(*display_);
    // Example: ranges supported, limit box on and ListView_User empty; the notice is shown, the
    // box cleared and managerFlag_ recomputed, and Apply carries on.
    if (const auto notice =
            rules::admin2::emptyRangeList(rangesSupported_, ui->CkBx_ManagerState->isChecked(),
                                          ui->ListView_User->topLevelItemCount())) {
        pages::refuse(*notice, this);
        ui->CkBx_ManagerState->setChecked(false);
        CkBx_ManagerStateClick();
        // The limit goes off; the operator's other changes are written as well.
    }
    // Each single address is rewritten through managerAddress before managers_ sends it.
    if (managerFlag_)
        for (QLineEdit* e : {ui->Ed_IP1, ui->Ed_IP2})
            e->setText(rules::admin2::managerAddress(e->text()));
    // Taken before any write, while the password edits still hold what the operator typed.
    const qv::VarSelection loginSends = pages::login::prepareWrite(fields());

    // The console: with a protocol chosen, both go off first and then the chosen one on.
    const rules::admin2::ConsoleWrite stages = rules::admin2::consoleWrite(protocol());
    // The stage plan also decides which telnet variables the console writes send.
    telnetSends_ = stages.telnetSends;
    const auto showStage = [this](const rules::console::Stage& stage) {
        console::set(ui->CB_Telnet, stage.telnet);
        console::set(ui->CB_SHH, stage.ssh);
    };
    // consoleTouched marks that the combos left the device's values; consoleDone marks that the
    // final stage was written.
    bool consoleTouched = false;
    // When the plan asks for it, the first stage is written before anything else; the combos then
    // show the final stage, and a failure puts the console back and stops.
    if (stages.firstStageEarly) {
        showStage(stages.stages.front());
        consoleTouched = true;
        const bool off = writeConsole();
        showStage(stages.stages.back());
        if (!off) {
            restoreConsole();
            ui->Ed_Pwd->clear();
            return pages::showStatus(ui->StatusBar, msg::kSettingError);
        }
    }
    bool consoleDone = false;
    // The second value of an entry is its condition: managers only with managerFlag_, ping and
    // traps only when shown, WLAN and VLAN only when read. The limit and trap entries wait for the
    // device's answer.
    const bool ok = pages::writeInOrder({
        {login_, true, {.sends = loginSends}},
        {[this] { return writeAnswered(*limit_, limitWritten_); }},
        {managers_, managerFlag_},
        {[&] {
            showStage(stages.stages.back());
            consoleTouched = true;
            consoleDone = writeConsole();
            return consoleDone;
        }},
        {ping_, pingShown_},
        {[this] { return writeAnswered(*traps_, trapsWritten_); }, trapsShown_},
        {wlan_, wlanRead_},
        {vid_, vidRead_},
    });
    // The password edit is cleared on success and failure alike.
    ui->Ed_Pwd->clear();
    if (!ok) {
        // A console switched off but not on again would lock the operator out.
        if (consoleTouched && !consoleDone)
            restoreConsole();
        return pages::showStatus(ui->StatusBar, msg::kSettingError);
    }
    // A typed new password becomes the one the next Apply checks the old password against.
    if (!ui->Ed_NPwd->text().isEmpty())
        storedPassword_ = ui->Ed_NPwd->text();
    for (QLineEdit* e : {ui->Ed_OPwd, ui->Ed_NPwd, ui->Ed_CNP})
        e->clear();
    // The console just written becomes the state restoreConsole would return to.
    rememberConsole();
    pages::showStatus(ui->StatusBar, msg::kSetOk);
    // The entry edits and Del go back to their idle state after a successful Apply.
    tidyAddresses();
}
