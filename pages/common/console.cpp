/*
 * Reads and sets the console combo boxes by their item texts, and chooses which variables a write
 * sends from whether a drop-down shows a selection.
 */
#include "pages/common/console.h"

#include "snmplib/varlist.h"

#include <QComboBox>

namespace pages::console {

bool enabled(const QComboBox* combo) {
    return combo->currentText() == kEnable;
}

void set(QComboBox* combo, const QString& text) {
    // findText gives -1 when no item has the text, and index -1 leaves the box with no selection.
    combo->setCurrentIndex(combo->findText(text));
}

void disableBoth(QComboBox* telnet, QComboBox* ssh) {
    set(telnet, kDisable);
    set(ssh, kDisable);
}

qv::VarSelection leaveOutUnchosen(const QvSNMPVarList& vars, int index, const QComboBox* combo) {
    return combo->currentIndex() < 0 ? qv::VarSelection::settableExcept(vars, {index})
                                     : qv::VarSelection::all();
}

} // namespace pages::console
