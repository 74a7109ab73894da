/*
 * Shows and writes the device's WLAN partition settings through two checkboxes, CB_statconneta and
 * CB_WLANAccessa, both bound to one request that FormCreate reads when the page opens. The band
 * box gets two entries with the same name, and the first is selected. Unticking the
 * Ethernet-to-WLAN box can ask for confirmation. Apply writes without reading the values back, may
 * wait for a restart, and then reports success.
 */
#include "pages/service/wlan_partition.h"

#include "app/module_texts.h"
#include "platform/prompter.h"
#include "rules/messages.h"
#include "rules/wlan_partition.h"
#include "tables/wlan_partition.h"

using namespace tables::wlan_partition;
namespace msg = rules::msg;

TFM_WPart::TFM_WPart(QWidget* owner) : FormPage(owner) {
    handle(ui->BT_Apply, &QPushButton::clicked, &TFM_WPart::BT_ApplyClick);
    handle(ui->BT_Cancel, &QPushButton::clicked, &TFM_WPart::BT_CancelClick);
    // The operator's click only: the device's value shown at opening asks nothing.
    handle(ui->CB_WLANAccessa, &QCheckBox::clicked, &TFM_WPart::CB_WLANAccessaClick);
    const QString band = QString::fromLatin1(app::kBandName);
    ui->CB_Wband->addItems({band, band});
    ui->CB_Wband->setCurrentIndex(0);
    FormCreate();
}

TFM_WPart::~TFM_WPart() = default;

void TFM_WPart::FormCreate() {
    guard([this] {
        partition_ = addRequest(kPartition, {.kind = MVT_SV, .status = ui->StatusBar1});
        pages::bind(*partition_, {{kStationConnection, ui->CB_statconneta},
                                  {kEthernetToWlan, ui->CB_WLANAccessa}});
        partition_->Refresh();
    });
}

void TFM_WPart::CB_WLANAccessaClick() {
    // A click toggles: the box was checked before exactly when it is not now.
    const bool now = ui->CB_WLANAccessa->isChecked();
    // The rule gets the state before and after the click; when it asks nothing, the click stands
    // as made.
    if (!rules::wlan_partition::asks(!now, now))
        return;
    const rules::Question q = rules::wlan_partition::ethernetToWlanOff();
    // A declined question ticks the box again; setChecked emits no clicked signal, so this handler
    // does not run a second time.
    if (!platform::confirm(q.caption, q.text))
        ui->CB_WLANAccessa->setChecked(true);
}

void TFM_WPart::BT_ApplyClick() {
    // With refreshAfter false the form keeps what the operator set instead of re-reading the
    // device; a failed write shows the setting error and skips the restart wait.
    if (!pages::apply(*partition_, {.refreshAfter = false}))
        return pages::showStatus(ui->StatusBar1, msg::kSettingError);
    pages::waitForRestartUnlessSaved(this);
    pages::showStatus(ui->StatusBar1, QStringLiteral("Setting OK!"));
}

void TFM_WPart::BT_CancelClick() {
    close();
}
