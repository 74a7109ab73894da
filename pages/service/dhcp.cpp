/*
 * Runs a DHCP settings page of two tabs: the server function (function_) and dynamic pool (pool_)
 * on TabSheet1, and the static pool on TabSheet2, along with two lease lists. The static pool uses
 * two requests on one table: staticPool_ walks every slot and feeds the TFM_StaticIP dialog
 * through the chosen row, and display_ walks it again to list the used slots in User_ListView. The
 * handlers share poolBusy_, listingComplete_, relistPending_ and writeAfterClear_: the end of a
 * listing enables the static controls, and each slot write's answer reaches onStaticWritten, which
 * writes the kept entry after a clear or relists after a success.
 */
#include "pages/service/dhcp.h"

#include "app/wait_dialog.h"
#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/service/static_ip.h"
#include "platform/prompter.h"
#include "rules/address_checks.h"
#include "rules/address_pool.h"
#include "rules/mac_text.h"
#include "rules/messages.h"
#include "snmplib/qv_exception.h"
#include "snmplib/session.h"
#include "tables/dhcp.h"

using namespace tables::dhcp;
namespace msg = rules::msg;

namespace {

// Shown in both static status bars while a slot walk runs.
const QString kListing = QStringLiteral("Listing data ... ");
// Both function combos are compared with this text to decide whether a part is on.
const QString kEnable = QStringLiteral("Enable");

// Columns as wide as the addresses and MACs they show, not only their captions.
void fitColumns(QTreeWidget* list) {
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

// Copies a countdown from the rules into the wait dialog: whether it sends a reboot, its label
// text, the ticks before the reboot and the seconds left.
void countDown(TFM_Waiting& wait, const rules::dhcp::Countdown& countdown) {
    wait.sendReboot = countdown.sendReboot;
    wait.Label3->setText(countdown.text);
    wait.ticksBeforeReboot = countdown.ticksBeforeReboot;
    wait.secondsLeft = countdown.seconds;
}

} // namespace

TFM_DHCP::TFM_DHCP(QWidget* owner) : FormPage(owner) {
    // activated fires only for the operator's choices, so the index copies made in code do not
    // re-enter these handlers.
    handle(ui->CB_Fuction1, &QComboBox::activated, &TFM_DHCP::CB_Fuction1Change);
    handle(ui->CB_Fuction2, &QComboBox::activated, &TFM_DHCP::CB_Fuction2Change);
    handle(ui->PageControl1, &QTabWidget::currentChanged, &TFM_DHCP::PageControl1Change);
    handle(ui->Bt_Apply, &QPushButton::clicked, &TFM_DHCP::Bt_ApplyClick);
    handle(ui->Bt_Cancel, &QPushButton::clicked, &TFM_DHCP::Bt_CancelClick);
    handle(ui->StaticApply, &QPushButton::clicked, &TFM_DHCP::StaticApplyClick);
    handle(ui->Bt_Add, &QPushButton::clicked, &TFM_DHCP::Bt_AddClick);
    handle(ui->Bt_Set, &QPushButton::clicked, &TFM_DHCP::Bt_SetClick);
    handle(ui->Bt_Del, &QPushButton::clicked, &TFM_DHCP::Bt_DelClick);
    handle(ui->User_ListView, &QTreeWidget::itemSelectionChanged,
           &TFM_DHCP::User_ListViewSelectItem);
    handle(ui->Bt_Refresh, &QPushButton::clicked, &TFM_DHCP::Bt_RefreshClick);
    handle(ui->Bt_Rfrsh, &QPushButton::clicked, &TFM_DHCP::Bt_RfrshClick);
    handle(ui->Bt_RefreshDynamicPool, &QPushButton::clicked, &TFM_DHCP::Bt_RefreshDynamicPoolClick);
    handle(ui->Bt_RefreshStaticPool, &QPushButton::clicked, &TFM_DHCP::Bt_RefreshStaticPoolClick);

    // Creation: nothing static is usable before the first listing.
    poolBusy_ = true;
    listingComplete_ = true;
    relistPending_ = false;
    // Every button starts disabled; onStaticListed and applyEnablingRule enable them later.
    for (QWidget* w : {static_cast<QWidget*>(ui->Bt_Rfrsh), static_cast<QWidget*>(ui->Bt_Add),
                       static_cast<QWidget*>(ui->Bt_Set), static_cast<QWidget*>(ui->Bt_Del),
                       static_cast<QWidget*>(ui->Bt_Apply), static_cast<QWidget*>(ui->StaticApply),
                       static_cast<QWidget*>(ui->Bt_Refresh), static_cast<QWidget*>(ui->Bt_Cancel)})
        w->setEnabled(false);
    ui->User_ListView->setEnabled(false);
    greyList(ui->User_ListView, true);
    // CB_Fuction2 is bound to no request; it gets its two items here and afterwards only ever
    // takes CB_Fuction1's index.
    ui->CB_Fuction2->addItems({QStringLiteral("Disable"), kEnable});

    FormCreate();
}

TFM_DHCP::~TFM_DHCP() = default;

void TFM_DHCP::FormCreate() {
    const bool created = guard([this] {
        pool_ = addRequest(kDynamicPool, {.status = ui->StatusBar1});
        // Pool range and lease are formatted with %u.
        pages::bind(*pool_, {{kPoolStart, ui->Ed_IPAF},
                             {kPoolRange, ui->Ed_PoolRan, QStringLiteral("%u")},
                             {kPoolMask, ui->Ed_SubMask},
                             {kPoolGateway, ui->Ed_Gateway},
                             {kPoolWins, ui->Ed_Wins},
                             {kPoolDns, ui->Ed_DNS},
                             {kPoolDomain, ui->Ed_DomNa},
                             {kPoolLease, ui->Ed_Lease, QStringLiteral("%u")},
                             {kPoolStatus, ui->CB_Status}});
        pool_->Refresh();

        function_ = addRequest(kServerFunction);
        pages::bind(*function_, {{kFunction, ui->CB_Fuction1}});
        // Only a successful read copies the function to the static tab's combo and applies the
        // enabling rule.
        if (function_->Refresh()) {
            ui->CB_Fuction2->setCurrentIndex(ui->CB_Fuction1->currentIndex());
            applyEnablingRule();
        }

        // The dialog's edits are bound to staticPool_, so choosing a row fills the dialog, and a
        // write sends what the dialog holds.
        staticIp_ = new TFM_StaticIP(this);
        const Ui::TFM_StaticIP& entry = *staticIp_->ui;
        staticPool_ = addRequest(
            kStaticPool,
            {.kind = MVT_UMV, .keyCount = 1, .status = ui->StatusBar2, .asynchronous = true});
        pages::bind(*staticPool_, {{kSlotIndex, entry.LA_Index},
                                   {kSlotIp, entry.Ed_AsgIP},
                                   {kSlotMac, entry.Ed_AsgMac, QStringLiteral("%h")},
                                   {kSlotMask, entry.Ed_SubMask},
                                   {kSlotGateway, entry.Ed_Gatway},
                                   {kSlotWins, entry.Ed_Wins},
                                   {kSlotDns, entry.Ed_DNS},
                                   {kSlotDomain, entry.Ed_DomNa},
                                   {kSlotStatus, entry.CB_Stat}});
        // The dialog shows the slot chosen for a write, not each slot as it is read.
        staticPool_->showEachRow = false;
        // The end of each listing and each write answer go to onStaticListed and onStaticWritten.
        staticPool_->OnGetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            onStaticListed(e);
        };
        staticPool_->OnSetComplete = [this](QvSNMPRequest2Controls&, const QvSNMPError& e) {
            onStaticWritten(e);
        };
        // The same steps as startStaticListing: Set and Del stay off until the listing has ended.
        listingComplete_ = false;
        ui->Bt_Set->setEnabled(false);
        ui->Bt_Del->setEnabled(false);
        showStaticStatus(kListing);
        staticPool_->Refresh();
        staticIp_->setLengthLimits();

        // display_ lists only the used slots: rows whose IP column shows kFreeAddress are skipped.
        display_ = addRequest<New_req2Edit>(
            kStaticPool,
            {.kind = MVT_UMV, .keyCount = 1, .status = ui->StatusBar2, .asynchronous = true});
        display_->skipText = msg::kFreeAddress;
        display_->watchedIndex = kSlotIp;
        display_->AttachListView(ui->User_ListView, false);
        display_->OnAfterGet = [this] { fitColumns(ui->User_ListView); };
        display_->Refresh();

        // Each lease list is its own asynchronous walk into a list view, skipping rows whose MAC
        // column shows kFreeMac; the returned request is kept for that list's refresh button.
        const auto leaseList = [this](std::span<const QvSNMPVarDef> table, QTreeWidget* list,
                                      QStatusBar* bar) {
            auto* request = addRequest<New_req2Edit>(
                table, {.kind = MVT_FMV, .keyCount = 1, .status = bar, .asynchronous = true});
            request->skipText = rules::kFreeMac;
            request->watchedIndex = kLeaseMac;
            request->AttachListView(list, false);
            request->OnAfterGet = [list] { fitColumns(list); };
            request->Refresh();
            return request;
        };
        dynLeases_ = leaseList(kDynamicLeases, ui->LV_DynPool, ui->StatusBar3);
        staticLeases_ = leaseList(kStaticLeases, ui->LV_StaticPool, ui->StatusBar4);
    });
    // When the block above failed, its message in the first status bar is copied to the static and
    // dynamic-lease bars.
    if (!created) {
        for (QStatusBar* bar : {ui->StatusBar2, ui->StatusBar3})
            pages::showStatus(bar, ui->StatusBar1->currentMessage());
    }
    // A separate guard, so the system address is still read when the block above failed; Ed_ext
    // feeds the dynamic checks.
    guard([this] {
        system_ = addRequest(kSystemAddress, {.asynchronous = true});
        pages::bind(*system_, {{kSystemIp, ui->Ed_ext}});
        system_->Refresh();
    });
    // Fifteen characters fit the longest dotted IPv4 address in each address edit.
    QvEditHooks::of(*ui->Ed_DomNa).setMaxLength(64);
    for (QLineEdit* e : {ui->Ed_IPAF, ui->Ed_SubMask, ui->Ed_Gateway, ui->Ed_Wins, ui->Ed_DNS})
        QvEditHooks::of(*e).setMaxLength(15);
    QvEditHooks::of(*ui->Ed_PoolRan).setMaxLength(3);
    QvEditHooks::of(*ui->Ed_Lease).setMaxLength(8);
}

bool TFM_DHCP::FormCloseQuery() {
    // Closing waits for the slot writes and the listing, but a listing that failed does not
    // keep the page open.
    return !poolBusy_ && Page::FormCloseQuery();
}

// When grey, the list's background takes the colour of a disabled window, otherwise the page's own
// base colour; the inactive group copies the active one, so the colour holds when the window loses
// focus.
void TFM_DHCP::greyList(QTreeWidget* list, bool grey) {
    QPalette p = list->palette();
    p.setColor(QPalette::Active, QPalette::Base,
               grey ? palette().color(QPalette::Disabled, QPalette::Window)
                    : palette().color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
    list->setPalette(p);
}

void TFM_DHCP::applyEnablingRule() {
    // The dynamic pool edits follow the server function.
    const bool dynamicOn = ui->CB_Fuction1->currentText() == kEnable;
    for (QWidget* w : {static_cast<QWidget*>(ui->Ed_IPAF), static_cast<QWidget*>(ui->Ed_PoolRan),
                       static_cast<QWidget*>(ui->Ed_SubMask), static_cast<QWidget*>(ui->Ed_Gateway),
                       static_cast<QWidget*>(ui->Ed_Wins), static_cast<QWidget*>(ui->Ed_DNS),
                       static_cast<QWidget*>(ui->Ed_DomNa), static_cast<QWidget*>(ui->Ed_Lease),
                       static_cast<QWidget*>(ui->CB_Status)})
        w->setEnabled(dynamicOn);
    const bool staticOn = ui->CB_Fuction2->currentText() == kEnable;
    // Turning static off disables all four static buttons; turning it on enables only Rfrsh and
    // leaves Add, Set and Del to the listing and selection handlers.
    if (!staticOn) {
        for (QWidget* w : {ui->Bt_Rfrsh, ui->Bt_Add, ui->Bt_Set, ui->Bt_Del})
            w->setEnabled(false);
    } else {
        ui->Bt_Rfrsh->setEnabled(true);
    }
    ui->User_ListView->setEnabled(staticOn);
    greyList(ui->User_ListView, !staticOn);
}

void TFM_DHCP::CB_Fuction1Change() {
    // Keeps the static tab's combo at the same index.
    ui->CB_Fuction2->setCurrentIndex(ui->CB_Fuction1->currentIndex());
    applyEnablingRule();
}

void TFM_DHCP::CB_Fuction2Change() {
    ui->CB_Fuction1->setCurrentIndex(ui->CB_Fuction2->currentIndex());
    applyEnablingRule();
    // Add is changed only while no display walk runs, and is enabled only with static on and a
    // completed listing.
    if (!display_ || !display_->busy)
        ui->Bt_Add->setEnabled(ui->CB_Fuction2->currentText() == kEnable && listingComplete_);
}

void TFM_DHCP::PageControl1Change() {
    // Only the static tab needs updating.
    if (ui->PageControl1->currentWidget() != ui->TabSheet2)
        return;
    // CB_Fuction1 is read because both combos share one index.
    const bool on = ui->CB_Fuction1->currentText() == kEnable;
    greyList(ui->User_ListView, !on);
    // Adding needs the slots: not before a listing has completed.
    ui->Bt_Add->setEnabled(on && listingComplete_ && !poolBusy_);
}

void TFM_DHCP::User_ListViewSelectItem() {
    // With both combos off the list is greyed, and Set and Del are left as they were.
    if (ui->CB_Fuction1->currentText() != kEnable && ui->CB_Fuction2->currentText() != kEnable) {
        greyList(ui->User_ListView, true);
        return;
    }
    // Set and Del need a selected row and a completed listing, since both look the selection up in
    // the slot rows.
    const bool selected = !ui->User_ListView->selectedItems().isEmpty() && listingComplete_;
    ui->Bt_Set->setEnabled(selected);
    ui->Bt_Del->setEnabled(selected);
}

void TFM_DHCP::showStaticStatus(const QString& text) {
    pages::showStatus(ui->StatusBar1, text);
    pages::showStatus(ui->StatusBar2, text);
}

// Runs at the end of every slot walk, whether it failed or not: Refresh and Cancel come back and
// poolBusy_ clears, so a failed listing does not keep the page open.
void TFM_DHCP::onStaticListed(const QvSNMPError& result) {
    showStaticStatus(result.text);
    ui->Bt_Refresh->setEnabled(true);
    ui->Bt_Cancel->setEnabled(true);
    poolBusy_ = false;
    // A failed listing leaves the static controls disabled and listingComplete_ false.
    if (result.code != 0)
        return;
    for (QWidget* w : {static_cast<QWidget*>(ui->User_ListView),
                       static_cast<QWidget*>(ui->Bt_Rfrsh), static_cast<QWidget*>(ui->Bt_Add)})
        w->setEnabled(true);
    ui->CB_Fuction2->setCurrentIndex(ui->CB_Fuction1->currentIndex());
    listingComplete_ = true;
    ui->Bt_Apply->setEnabled(true);
    ui->StaticApply->setEnabled(true);
    // The rule runs last, so a static function that is off disables again what was just enabled.
    applyEnablingRule();
    User_ListViewSelectItem();
}

// listingComplete_ stays false until onStaticListed.
void TFM_DHCP::startStaticListing() {
    showStaticStatus(kListing);
    listingComplete_ = false;
    ui->Bt_Set->setEnabled(false);
    ui->Bt_Del->setEnabled(false);
    staticPool_->Refresh();
}

// Both walks restart: staticPool_ so the slots include the write, and display_ into an emptied
// list numbered from 1.
void TFM_DHCP::relist() {
    startStaticListing();
    ui->User_ListView->clear();
    display_->rowNumber = 1;
    display_->Refresh();
}

void TFM_DHCP::onStaticWritten(const QvSNMPError& result) {
    showStaticStatus(result.text);
    // Example: writeSlot(true) sends an empty slot, and its answer arrives here with
    // writeAfterClear_ set, so the kept entry is restored and written with relistPending_ on. That
    // answer comes back here with the flag off and, on success, relists.
    if (writeAfterClear_) {
        // The slot is clear: now the entry itself.
        writeAfterClear_ = false;
        // A failed clear ends the sequence, and the entry is not written.
        if (result.code != 0)
            return;
        staticIp_->restoreEntry();
        pages::apply(*function_);
        relistPending_ = true;
        pages::apply(*staticPool_, {.refreshAfter = false});
        return;
    }
    // Only a successful write that asked for it relists; relistPending_ is cleared once the relist
    // has started.
    if (result.code == 0 && relistPending_) {
        relist();
        relistPending_ = false;
    }
}

void TFM_DHCP::Bt_RefreshClick() {
    // Rereads only the dynamic tab's two requests.
    function_->Refresh();
    pool_->Refresh();
}

void TFM_DHCP::Bt_RfrshClick() {
    // poolBusy_ keeps the page from closing until onStaticListed.
    poolBusy_ = true;
    listingComplete_ = false;
    for (QWidget* w : {static_cast<QWidget*>(ui->User_ListView),
                       static_cast<QWidget*>(ui->Bt_Rfrsh), static_cast<QWidget*>(ui->Bt_Add),
                       static_cast<QWidget*>(ui->Bt_Set), static_cast<QWidget*>(ui->Bt_Del)})
        w->setEnabled(false);
    startStaticListing();
}

void TFM_DHCP::Bt_RefreshDynamicPoolClick() {
    // Numbering restarts at 1 as the lease list is refilled.
    dynLeases_->rowNumber = 1;
    dynLeases_->Refresh();
}

void TFM_DHCP::Bt_RefreshStaticPoolClick() {
    staticLeases_->rowNumber = 1;
    staticLeases_->Refresh();
}

void TFM_DHCP::Bt_CancelClick() {
    close();
}

bool TFM_DHCP::dynamicChecksPass() {
    // The addresses listed on the static tab go to the rules together with the system address and
    // the session's device address.
    QStringList shown;
    for (int i = 0; i < ui->User_ListView->topLevelItemCount(); ++i)
        shown << ui->User_ListView->topLevelItem(i)->text(kSlotIp);
    const rules::dhcp::DynamicApply outcome = rules::dhcp::applyDynamic(
        {ui->CB_Fuction1->currentText() == kEnable, ui->Ed_IPAF->text(), ui->Ed_PoolRan->text(),
         ui->Ed_SubMask->text(), ui->Ed_Gateway->text(), ui->Ed_Wins->text(), ui->Ed_DNS->text(),
         ui->Ed_Lease->text(), ui->Ed_ext->text(), shown, qv::sessionDevice().address});
    // The rules may return changed texts for mask, gateway, WINS and DNS; an edit is rewritten
    // only when its text differs.
    const rules::dhcp::DynamicEdit& e = outcome.edit;
    for (auto [edit, text] :
         {std::pair{ui->Ed_SubMask, e.mask}, std::pair{ui->Ed_Gateway, e.gateway},
          std::pair{ui->Ed_Wins, e.wins}, std::pair{ui->Ed_DNS, e.dns}})
        if (edit->text() != text)
            edit->setText(text);
    // The dialog's fields share names with the dynamic tab's: look on the tab alone.
    return !outcome.refusal || pages::refuse(*outcome.refusal, ui->TabSheet1);
}

void TFM_DHCP::Bt_ApplyClick() {
    const bool on = ui->CB_Fuction1->currentText() == kEnable;
    if (!dynamicChecksPass())
        return;
    // The function is always written and the pool only while dynamic is on; the restart wait
    // follows only when all writes succeeded.
    if (pages::writeInOrder({{function_}, {pool_, on}}))
        pages::waitForRestartUnlessSaved(this);
}

void TFM_DHCP::StaticApplyClick() {
    // Faults of this tab belong in its own status bar.
    try {
        // Only the function is written from the static tab.
        if (pages::apply(*function_))
            pages::waitForRestartUnlessSaved(this);
    } catch (const QvException& e) {
        pages::showStatus(ui->StatusBar2, e.text());
    }
}

const qv::TableRows& TFM_DHCP::slotRows() const {
    return staticPool_->rows;
}

int TFM_DHCP::selectedSlotRow() const {
    return staticPool_->chosenRow();
}

void TFM_DHCP::selectSlot(int row) {
    // Also when the row was chosen already: the dialog shows the slot as listed.
    staticPool_->ChooseRow(row);
}

// Finds the slot whose IP equals the selected row's IP; with no selection or no match it warns and
// returns -1.
int TFM_DHCP::slotOfSelection() {
    const QList<QTreeWidgetItem*> selected = ui->User_ListView->selectedItems();
    const int slot =
        selected.isEmpty() ? -1 : slotRows().find(kSlotIp, selected.first()->text(kSlotIp));
    if (slot < 0)
        platform::message(msg::kWarning,
                          QStringLiteral("No static pool entry matches the selected row."));
    return slot;
}

void TFM_DHCP::Bt_AddClick() {
    // A free slot is looked for in the IP column of every slot; when none is free, poolFull's
    // refusal is shown.
    const std::optional<int> free = rules::dhcp::freeSlot(slotRows().column(kSlotIp));
    if (!free)
        return void(pages::refuse(rules::dhcp::poolFull(), this));
    selectSlot(*free);
    staticIp_->setWindowTitle(QStringLiteral("Static IP Pool Adding"));
    staticIp_->prepareAdd();
    staticIp_->exec();
}

void TFM_DHCP::Bt_SetClick() {
    // Ignored while a slot walk runs, since the rows may be incomplete.
    if (staticPool_->busy)
        return;
    const int slot = slotOfSelection();
    if (slot < 0)
        return;
    selectSlot(slot);
    staticIp_->setWindowTitle(QStringLiteral("Static IP Pool Setting"));
    staticIp_->prepareChange();
    staticIp_->exec();
}

void TFM_DHCP::Bt_DelClick() {
    if (staticPool_->busy)
        return;
    const int slot = slotOfSelection();
    if (slot < 0)
        return;
    try {
        selectSlot(slot);
        // Deleting writes an empty entry into the slot; relistPending_ makes the answer to that
        // write relist the page.
        staticIp_->loadEmptyEntry();
        relistPending_ = true;
        pages::apply(*staticPool_, {.refreshAfter = false});
    } catch (const QvException& e) {
        showStaticStatus(e.text());
        return;
    }
    // After the delete, the wait dialog counts down as rules::dhcp::afterDelete describes.
    pages::waitForRestartUnlessSaved(
        this, [](TFM_Waiting& wait) { countDown(wait, rules::dhcp::afterDelete()); });
}

void TFM_DHCP::writeSlot(bool clearFirst) {
    // poolBusy_ stays set until waitAfterSlotWrite returns.
    poolBusy_ = true;
    // Two-step write: the dialog's entry is kept and an empty one written, and onStaticWritten
    // writes the kept entry once the clear succeeds.
    if (clearFirst) {
        staticIp_->keepEntry();
        staticIp_->loadEmptyEntry();
        writeAfterClear_ = true;
        // No relist after the clear; the second write asks for it.
        relistPending_ = false;
        // A clear that could not be sent must not leave onStaticWritten expecting one.
        if (!pages::apply(*staticPool_, {.refreshAfter = false}))
            writeAfterClear_ = false;
        return;
    }
    // One-step write: blank address fields are filled in before the function and then the slot are
    // written.
    staticIp_->fillBlankAddresses();
    pages::apply(*function_);
    relistPending_ = true;
    pages::apply(*staticPool_, {.refreshAfter = false});
}

// The countdown comes from afterSlotWrite; closing is allowed again only after the wait.
void TFM_DHCP::waitAfterSlotWrite() {
    pages::waitForRestart(
        this, [](TFM_Waiting& wait) { countDown(wait, rules::dhcp::afterSlotWrite()); });
    poolBusy_ = false;
}
