#include "rules/log_settings.h"

#include "rules/address_checks.h"
#include "rules/messages.h"

namespace rules::log_settings {

using namespace tables::log_settings;

namespace {
Refusal refuseField(const QString& text, const char* field) {
    return Refusal{text, msg::kWarning, QString::fromLatin1(field), true};
}
} // namespace

Apply apply(const Edit& edit) {
    Apply out;
    if (!edit.logServer.isEmpty() && !isHostAddress(edit.logServer)) {
        out.refusal = refuseField(msg::kInvalidIpAddress, "LogServerEdit");
        return out;
    }
    // Remote logging is on exactly when a server is given.
    out.remoteLog = !edit.logServer.isEmpty();
    out.logServer = out.remoteLog ? edit.logServer : msg::kFreeAddress;
    if (!edit.smtpSupported)
        return out;
    if (edit.smtpOn) {
        if (!isHostAddress(edit.smtpServer))
            out.refusal = refuseField(msg::kInvalidIpAddress, "EDT_Server");
        else if (edit.sender.isEmpty())
            out.refusal = refuseField(QStringLiteral("You must input SMTP Sender!"), "EDT_Sender");
        else if (edit.recipient.isEmpty())
            out.refusal =
                refuseField(QStringLiteral("You must input SMTP Recipient!"), "EDT_Recipient");
        if (out.refusal)
            return out;
    }
    out.writeSmtp = true;
    // With SMTP off only the state is written: whatever the fields hold stays on the device.
    out.smtpSends = edit.smtpOn ? qv::VarSelection::all() : qv::VarSelection{kSmtpStateVar};
    return out;
}

} // namespace rules::log_settings
