/*
 * Refuses a missing choice with an error message that names the control's caption, then focuses
 * that control; selectionsMade checks the controls in order and stops at the first one without a
 * choice.
 */
#include "pages/common/selection.h"

#include "binding/choice.h"
#include "pages/common/page.h"
#include "rules/messages.h"

namespace pages {

bool refuseUnchosen(QWidget* control) {
    return refuse(rules::msg::selectionMissing(qv::CaptionOf(control)), rules::msg::kError,
                  control);
}

bool selectionsMade(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        if (!qv::HasChoice(control))
            return refuseUnchosen(control);
    return true;
}

} // namespace pages
