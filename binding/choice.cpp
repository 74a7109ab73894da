/*
 * Decides whether a choice control holds a choice, puts a check box into its no-choice state, and
 * finds the caption the operator sees for a control. The two exception constructors put that
 * caption into their messages, so a refused write names the field as the page shows it.
 */
#include "binding/choice.h"

#include "binding/radio_group.h"
#include "rules/messages.h"
#include "snmplib/error_codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace qv {

bool HasChoice(const QWidget* control) {
    if (auto combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() >= 0;
    if (auto group = qobject_cast<const QvRadioGroup*>(control))
        return group->currentIndex() >= 0;
    if (auto box = qobject_cast<const QCheckBox*>(control))
        return box->checkState() != Qt::PartiallyChecked;
    // Any other control, a line edit for instance, counts as chosen.
    return true;
}

void ShowNoChoice(QCheckBox* box) {
    // The third state is only shown, never offered: once left it does not come back by clicks.
    if (!box->property("kwNoChoiceWatch").toBool()) {
        // The property marks a box already watched, so repeated calls connect the handler once.
        box->setProperty("kwNoChoiceWatch", true);
        QObject::connect(box, &QCheckBox::stateChanged, box, [box](int state) {
            if (state != Qt::PartiallyChecked)
                box->setTristate(false);
        });
    }
    // The handler ignores the PartiallyChecked state set here; only a later change to checked or
    // unchecked drops tristate.
    box->setCheckState(Qt::PartiallyChecked);
}

QString CaptionOf(const QWidget* control) {
    if (const QWidget* window = control->window()) {
        // The first label in the window whose buddy is this control wins; every "&" is removed, so
        // "&Channel:" gives "Channel".
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() != control)
                continue;
            QString text = label->text().trimmed();
            text.remove(QLatin1Char('&'));
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            return text.trimmed();
        }
    }
    if (auto group = qobject_cast<const QvRadioGroup*>(control); group && !group->title().isEmpty())
        return group->title();
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    return control->objectName();
}

} // namespace qv

QvNoChoice::QvNoChoice(QWidget* control)
    : QvException(qv::code::kBadValue, rules::msg::selectionMissing(qv::CaptionOf(control))),
      control_(control) {}

// Without a control the variable's name goes into the message, and control() stays null.
QvNotRead::QvNotRead(QWidget* control, const QString& name)
    : QvException(qv::code::kBadValue,
                  QStringLiteral("%1 could not be read from the device, so it is not written. "
                                 "Refresh the page once the device answers.")
                      .arg(control ? qv::CaptionOf(control) : name)),
      control_(control) {}
