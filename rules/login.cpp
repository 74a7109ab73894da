/*
 * Checks a login edit against the password the device holds and chooses what the login write
 * sends. check returns the first failing rule and leaves later rules untested. write is meant for
 * an edit that passed check, and it leaves the password out when none is given.
 */
#include "rules/login.h"

#include "rules/messages.h"

#include <QRegularExpression>

namespace rules::login {

namespace {

bool validUserCharacters(const QString& user) {
    // The trailing * lets an empty user name match. The static regex is built once and shared by
    // every call.
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9@._-]*$"));
    return allowed.match(user).hasMatch();
}

Refusal refuseField(const char* text, const char* field, bool clear) {
    return Refusal{QString::fromLatin1(text), msg::kWarning, QString::fromLatin1(field), clear};
}

} // namespace

Check check(const Edit& edit, const QString& storedPassword) {
    // A wrong old password is refused without emptying Ed_OPwd.
    if (edit.oldPassword != storedPassword)
        return refuseField("Please input the current password correctly!", "Ed_OPwd", false);
    // The length is counted in UTF-16 units: 64 passes, 65 is refused.
    if (edit.user.size() > kUserLength)
        return refuseField("Please limit user name to 64 characters!", "Ed_Usr", true);
    if (!validUserCharacters(edit.user))
        return refuseField("Invaild UserName!", "Ed_Usr", true);
    if (edit.newPassword.size() > kPasswordLength)
        return refuseField("Please limit password to 12 characters!", "Ed_NPwd", true);
    // An empty new password with an empty confirmation passes here, and write then keeps the
    // current password.
    if (edit.confirm != edit.newPassword)
        return refuseField("Please input the confirm new password correctly!", "Ed_NPwd", false);
    return std::nullopt;
}

Write write(const Edit& edit) {
    // For an empty new password, only kUserName is sent and the carried password is empty.
    if (edit.newPassword.isEmpty())
        return Write{qv::VarSelection{tables::admin::kUserName}, {}};
    return Write{qv::VarSelection::all(), edit.newPassword};
}

} // namespace rules::login
