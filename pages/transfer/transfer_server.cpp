/*
 * Owns the TFTP server a transfer page serves files from, and turns its events into progress text.
 * The constructor starts the server once on the standard port, and closes the page if that fails.
 * prepare later fills in the PC's address on the device's subnet, splits the chosen path and moves
 * the server's root to its folder. Each event updates the page's progress label, and after attach
 * also a label in the wait dialog, before it is emitted again as sessionEvent.
 */
#include "pages/transfer/transfer_server.h"

#include "app/module_texts.h"
#include "app/wait_dialog.h"
#include "pages/common/page.h"
#include "pages/transfer/device_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "snmplib/qv_exception.h"
#include "transfer/pc_address.h"
#include "transfer/tftp_server.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pages {

// Operation 1 counts as sending to the device. For example, a transfer of 512 bytes of a 2048-byte
// file reads "name: 512 of 2048 bytes sent". Without a known size the text shows only the count
// and the direction.
QString progressText(const QvTFTPMsg& msg) {
    const bool toDevice = msg.operation == 1;
    switch (msg.status) {
    case qv::tftp::kConnected:
    case qv::tftp::kTransferring:
        if (toDevice && msg.fileSize >= 0)
            return QStringLiteral("%1: %2 of %3 bytes sent")
                .arg(msg.fileName)
                .arg(msg.totalBytes)
                .arg(msg.fileSize);
        return QStringLiteral("%1: %2 bytes %3")
            .arg(msg.fileName)
            .arg(msg.totalBytes)
            .arg(toDevice ? QStringLiteral("sent") : QStringLiteral("received"));
    case qv::tftp::kSuccess:
        return QStringLiteral("%1: %2 bytes %3, transfer complete")
            .arg(msg.fileName)
            .arg(msg.totalBytes)
            .arg(toDevice ? QStringLiteral("sent") : QStringLiteral("received"));
    case qv::tftp::kDisconnected:
        // An empty text makes onEvent leave both labels as they were.
        return {}; // the last text stays
    default:
        return QStringLiteral("%1: %2").arg(msg.fileName, msg.statusText);
    }
}

TransferServer::TransferServer(Page* page, int timeout, int maxSends, QLabel* progress)
    : QObject(page), progress_(progress) {
    server_ = new QvTFTPServer(this);
    server_->SetTimeouts(timeout, maxSends);
    server_->SetEventHandler(
        [this](QObject*, QvTFTPMsg* msg, bool* cancel) { onEvent(msg, cancel); }, this);
    try {
        server_->Start(QString(), qv::tftp::kStandardPort);
        started_ = true;
    } catch (const QvException& e) {
        platform::message(QString::fromLatin1(app::kModelName),
                          QStringLiteral("TFTP Service Init Error:") + e.text());
        // The page cannot work without its server: it closes as soon as it is shown, and the
        // module goes on.
        QMetaObject::invokeMethod(page, &Page::reject, Qt::QueuedConnection);
    }
    // The server stops when the page finishes with any result, before the page is destroyed.
    connect(page, &QDialog::finished, this, [this] { server_->Stop(); });
}

TransferServer::~TransferServer() {
    // The server goes with its page, whose destruction has begun: while it stops (turning the
    // event loop), neither the transfers that end nor the files waited for may reach the page.
    closing_ = true;
    // Only direct children are blocked; the server is stopped after them so the events it sends
    // while stopping find closing_ set.
    for (DeviceFile* file : findChildren<DeviceFile*>(Qt::FindDirectChildrenOnly))
        file->blockSignals(true);
    server_->Stop();
}

bool TransferServer::serve(const QString& directory) {
    // When the first start failed, serve refuses, and prepare then returns nothing.
    if (!started_)
        return false;
    server_->Start(directory, qv::tftp::kStandardPort); // listening already: only the root moves
    return true;
}

bool TransferServer::transferring() const {
    return server_->sessionCount() > 0;
}

bool TransferServer::fillServerAddress(QLineEdit* edit) {
    // Cleared first, so a failure leaves the field empty.
    edit->clear();
    // The device's own address and mask, as its capabilities carry them.
    const auto* page = static_cast<const Page*>(parent());
    const QString address = qv::pcAddressOnSubnet(page->flagText(flags::IPAddressEdit),
                                                  page->flagText(flags::SubMaskEdit));
    if (address.isEmpty()) {
        platform::message(QString::fromLatin1(app::kModelName),
                          QString::fromLatin1(qv::kNoServerAddressText));
        return false;
    }
    edit->setText(address);
    return true;
}

std::optional<PathParts> TransferServer::prepare(const QString& path, QLineEdit* serverEdit) {
    if (!fillServerAddress(serverEdit))
        return std::nullopt;
    auto parts = splitPath(path);
    if (!parts) {
        refuse(rules::transfer::pathWithoutDirectory(), static_cast<const Page*>(parent()));
        return std::nullopt;
    }
    if (!serve(platform::localPath(parts->directory)))
        return std::nullopt;
    return parts;
}

void TransferServer::attach(TFM_Waiting& wait) {
    // The new label starts with the current progress text, so the dialog does not open blank; the
    // dialog owns it.
    auto* label = new QLabel(progress_ ? progress_->text() : QString(), &wait);
    label->setObjectName(QStringLiteral("La_Transfer"));
    if (auto* box = qobject_cast<QBoxLayout*>(wait.layout()))
        box->addWidget(label);
    waitProgress_ = label;
}

void TransferServer::onEvent(QvTFTPMsg* msg, bool* cancel) {
    if (closing_)
        return;
    const QString text = progressText(*msg);
    if (!text.isEmpty()) {
        if (progress_)
            progress_->setText(text);
        if (waitProgress_)
            waitProgress_->setText(text);
    }
    // cancel is passed on by reference, so a listener can set it for the server.
    emit sessionEvent(*msg, *cancel);
}

} // namespace pages
