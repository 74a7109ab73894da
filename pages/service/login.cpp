/*
 * Connects the login QLineEdits to rules::login. edit() gathers the four visible texts; checksPass
 * shows the first refusal and puts focus on that field; prepareWrite copies the rules' password
 * into the hidden bound field and returns the variables to send. prepareWrite runs no checks of
 * its own.
 */
#include "pages/service/login.h"

#include "binding/edit_constraint.h"
#include "binding/edit_hooks.h"
#include "pages/common/page.h"
#include "rules/login.h"

#include <QLineEdit>

namespace pages::login {

rules::login::Edit edit(const Fields& fields) {
    return {fields.user->text(), fields.oldPassword->text(), fields.newPassword->text(),
            fields.confirm->text()};
}

void setLimits(const Fields& fields) {
    QvEditHooks::of(*fields.user).setMaxLength(rules::login::kUserLength);
    for (QLineEdit* e : {fields.oldPassword, fields.newPassword, fields.confirm})
        QvEditHooks::of(*e).setMaxLength(rules::login::kPasswordLength);
}

bool checksPass(const Fields& fields, const QString& storedPassword,
                const std::function<void()>& tidy) {
    const rules::Check refusal = rules::login::check(edit(fields), storedPassword);
    if (!refusal)
        return true;
    QWidget* within = fields.user->window();
    rules::Refusal shown = *refusal;
    // Focus is turned off in the refusal so that `tidy`, which may clear fields, runs before the
    // focus moves.
    shown.focus = false;
    pages::refuse(shown, within);
    if (tidy)
        tidy();
    // The field is looked up by object name within the window; when no child has that name, the
    // focus stays where it is.
    if (QWidget* field = within->findChild<QWidget*>(refusal->field))
        field->setFocus();
    return false;
}

qv::VarSelection prepareWrite(const Fields& fields) {
    const rules::login::Write write = rules::login::write(edit(fields));
    // The hidden field is bound to the password variable, so the write sends this text and not
    // what was typed.
    fields.password->setText(write.password);
    return write.sends;
}

} // namespace pages::login
