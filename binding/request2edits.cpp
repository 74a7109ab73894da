/*
 * Connects a request's steps to its page: each step runs its base step, where it has one, and then
 * the page's hook if one is set, and a get also forgets any chosen row. New_req2Edit instead adds
 * each walked row to a list view under its own running number.
 */
#include "binding/request2edits.h"

#include "binding/list_view_rows.h"
#include "platform/events.h"

#include <QTreeWidget>

QvSNMPRequest2Edits::QvSNMPRequest2Edits(QWidget* ownerForm)
    : QvSNMPRequest2Controls(ownerForm), QvControlBinding(vars, ownerForm) {}

QvSNMPRequest2Edits::~QvSNMPRequest2Edits() = default;

void QvSNMPRequest2Edits::ChooseRow(int row) {
    chosenRow_ = row;
    rows.load(row, vars);
    ShowVars(-1);
}

void QvSNMPRequest2Edits::BeforeGet() {
    chosenRow_ = -1;
    StepBeforeGet();
    if (OnBeforeGet)
        OnBeforeGet();
}

void QvSNMPRequest2Edits::BeforeSet() {
    if (OnBeforeSet)
        OnBeforeSet();
}

void QvSNMPRequest2Edits::RowReceived() {
    StepRowReceived();
}

void QvSNMPRequest2Edits::CollectControls() {
    if (chosenRow_ < 0)
        return StepCollectControls();
    // With a row chosen, the collect step is handed a callback that loads that row of rows into
    // the list it is given.
    StepCollectControls([this](QvSNMPVarList& list) { rows.load(chosenRow_, list); });
}

QWidget* QvSNMPRequest2Edits::UnchosenControl(const qv::VarSelection& selection) const {
    return FirstUnchosen(selection);
}

QWidget* QvSNMPRequest2Edits::WrittenControl(const qv::VarSelection& selection) const {
    return FirstWritten(selection);
}

void QvSNMPRequest2Edits::AfterGet() {
    StepAfterGet();
    if (OnAfterGet)
        OnAfterGet();
}

void QvSNMPRequest2Edits::AfterSet() {
    if (OnAfterSet)
        OnAfterSet();
}

void QvSNMPRequest2Edits::ReportHandlerFailure(const QString& text) {
    ReportException(text);
}

void New_req2Edit::RowReceived() {
    if (!listView) {
        ShowVars(-1);
        return;
    }
    // A skipped row leaves rowNumber as it is, so the numbers stay consecutive: with skipText "0"
    // and rowNumber 1, watched values 5, 0, 7 give rows numbered 1 and 2.
    if (vars.item(watchedIndex).value == skipText)
        return;
    AddNumberedRow();
    ++rowNumber;
    platform::processPendingEvents();
}

void New_req2Edit::AddNumberedRow() {
    if (listView)
        qv::AddRow(*listView, vars, QString::number(rowNumber));
}
