/*
 * Ties page controls to the variables of a QvSNMPVarList through binding records, each holding a
 * variable index, an offset and syntax for a part of it, an option list and its controls. ShowVars
 * copies variable values into the controls and CollectVars rebuilds the values from them. The Step
 * methods are hooks around an exchange: preparing the list view before a get, adding each received
 * row, collecting the controls, and disabling controls after a table get. With a list view
 * attached, selecting a row loads it into the variables and then the controls.
 */
#include "binding/control_binding.h"

#include "binding/operator_choice.h"

#include "binding/control_values.h"
#include "binding/edit_constraint.h"
#include "binding/list_view_rows.h"
#include "binding/module_caption.h"
#include "binding/radio_group.h"
#include "platform/events.h"
#include "platform/prompter.h"
#include "snmplib/qv_exception.h"
#include "snmplib/value_format.h"
#include "snmplib/varlist.h"

#include "snmplib/error_codes.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

using namespace qv::code;

namespace {

// The raw value of a variable text. A variable the last exchange did not reach has no value.
QByteArray rawOf(const QString& text, int syntax) {
    // An unreached variable maps to an empty array instead of being converted as text.
    if (text == qv::kNotDoneValue)
        return {};
    return qv::TextToRaw(text, syntax);
}

} // namespace

QvControlBinding::QvControlBinding(QvSNMPVarList& vars, QWidget* owner)
    : constraints(std::make_unique<QvEditConstraint>(owner, true)), vars_(vars) {}

QvControlBinding::~QvControlBinding() = default;

bool QvControlBinding::IsWhole(const QvBindingRecord& r) const {
    // Whole only at offset 0 with the variable's own syntax; anything else is a part taken from
    // the raw bytes.
    return r.offset == 0 && r.syntax == vars_.item(r.index).syntax;
}

const QvOptionList* QvControlBinding::ListOf(const QvBindingRecord& r) const {
    if (r.optionList)
        return r.optionList;
    // A list on the record wins; a part record without one gets none, as the variable's list
    // speaks of the whole value.
    return IsWhole(r) ? vars_.item(r.index).optionList : nullptr;
}

int QvControlBinding::addRecord(QvBindingRecord record) {
    (void)vars_.item(record.index); // an index outside the list is refused before anything
    const QvOptionList* list = ListOf(record);
    // Runs before filling and storing, so if it throws, neither the controls nor bindings have
    // changed.
    qv::CheckBinding(record, list);
    QWidget* first = record.first();
    // Filling is no change the page has to hear of: the value is shown by the next refresh.
    if (auto combo = qobject_cast<QComboBox*>(first)) {
        const QSignalBlocker quiet(combo);
        list->FillItems(combo);
        // Index -1 leaves the drop-down without a choice until ShowVars runs, so HasChoice reports
        // false for it.
        combo->setCurrentIndex(-1);
    } else if (auto group = qobject_cast<QvRadioGroup*>(first)) {
        const QSignalBlocker quiet(group);
        list->FillItems(group);
    }
    bindings.push_back(std::move(record));
    // The result is the record's position in bindings; Unbind erases records, shifting later
    // positions.
    return static_cast<int>(bindings.size()) - 1;
}

void QvControlBinding::BindFormat(int index, const QString& format,
                                  const QList<QLineEdit*>& edits) {
    // EditCount gives how many line edits the format's pieces need; the first that many edits are
    // bound in order, extras ignored.
    const int count = QvEditConstraint::EditCount(format);
    if (count == 0) {
        constraints->Attach(format, {}); // a format without pieces raises the format error
        throw QvException(kTooFewControls);
    }
    // Too few edits, or a null among the needed ones, is refused before any constraint is
    // attached.
    if (edits.size() < count || edits.mid(0, count).contains(nullptr))
        throw QvException(kTooFewControls);
    const QList<QLineEdit*> taken = edits.mid(0, count);
    QvBindingRecord r;
    r.index = index;
    r.syntax = vars_.item(index).syntax;
    for (QLineEdit* e : taken)
        r.controls << e;
    qv::CheckBinding(r, ListOf(r));
    constraints->Attach(format, taken);
    addRecord(std::move(r));
}

void QvControlBinding::BindControl(int index, QWidget* control) {
    BindPartial(index, 0, vars_.item(index).syntax, nullptr, control);
}

void QvControlBinding::BindComboBox(int index, QComboBox* comboBox) {
    // Made non-editable so the operator can only pick from the list addRecord fills.
    if (comboBox)
        comboBox->setEditable(false);
    BindControl(index, comboBox);
}

int QvControlBinding::BindPartial(int index, int offset, int syntax, const QvOptionList* list,
                                  QWidget* control, QWidget* second) {
    QvBindingRecord r;
    r.index = index;
    r.offset = offset;
    r.syntax = syntax;
    r.optionList = list;
    r.controls << control;
    if (second)
        r.controls << second;
    return addRecord(std::move(r));
}

void QvControlBinding::BindBits(int index, const QString& bitList, const QList<QCheckBox*>& boxes) {
    QvBindingRecord r;
    r.index = index;
    r.syntax = vars_.item(index).syntax;
    // "0, 3,7" yields bits 0, 3 and 7, each taking the next box in order; empty pieces are
    // skipped, a negative or non-numeric piece throws.
    for (const QString& part : bitList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int bit = part.trimmed().toInt(&ok);
        if (!ok || bit < 0)
            throw QvException(kBadPartSyntax);
        r.bitIndices.push_back(bit);
    }
    if (r.bitIndices.empty() || boxes.size() < static_cast<qsizetype>(r.bitIndices.size()))
        throw QvException(kTooFewControls);
    for (qsizetype k = 0; k < static_cast<qsizetype>(r.bitIndices.size()); ++k)
        r.controls << boxes[k];
    addRecord(std::move(r));
}

void QvControlBinding::Unbind(int index) {
    // Every record of that variable goes, and each of its line edits loses its format constraint
    // first.
    std::erase_if(bindings, [&](const QvBindingRecord& r) {
        if (r.index != index)
            return false;
        for (const auto& c : r.controls) {
            if (auto edit = qobject_cast<QLineEdit*>(c.data()))
                constraints->Detach(edit);
        }
        return true;
    });
}

void QvControlBinding::AttachListView(QTreeWidget* lv, bool enable) {
    // Only connections to context_ are cut, so the old view keeps any others.
    if (listView)
        QObject::disconnect(listView, nullptr, &context_, nullptr);
    listView = lv;
    enableOnSelect = enable;
    if (!lv)
        return;
    qv::PrepareListView(*lv);
    QObject::connect(lv, &QTreeWidget::itemSelectionChanged, &context_,
                     [this] { onSelectionChanged(); });
    MakeColumns();
}

void QvControlBinding::onSelectionChanged() {
    QTreeWidget* lv = listView.data();
    if (!lv)
        return;
    const QList<QTreeWidgetItem*> selected = lv->selectedItems();
    // An exception must not unwind through Qt's event delivery.
    try {
        // value(0) gives null when nothing is selected; SelectItem then returns at once.
        SelectItem(lv, selected.value(0), !selected.isEmpty());
    } catch (const QvException& e) {
        ReportHandlerFailure(e.text());
    }
}

void QvControlBinding::SelectItem(QTreeWidget*, QTreeWidgetItem*, bool selected) {
    if (!selected)
        return;
    if (enableOnSelect)
        EnableControls(true);
    LoadSelectedRow();
    // -1 shows every binding, after LoadSelectedRow has put the row into the variables.
    ShowVars(-1);
}

void QvControlBinding::ReportHandlerFailure(const QString& text) {
    platform::message(qv::ModuleCaption(), text);
}

void QvControlBinding::ShowVars(int index) {
    const QvShowingValues showing; // the device's values, not the operator's choices
    for (const QvBindingRecord& r : bindings) {
        if (index != -1 && r.index != index)
            continue;
        const QvSNMPVar& var = vars_.item(r.index);
        // Invalid variables leave their controls as they are.
        if (var.has(QvAccess::invalid))
            continue;
        QString text = var.optionList ? var.optionList->LabelToValue(var.value) : var.value;
        QByteArray raw;
        const QvOptionList* list = ListOf(r);
        // A part record takes the piece at r.offset from the variable's raw bytes and shows it in
        // the record's own syntax, mapped through the record's list if it has one.
        if (!IsWhole(r)) {
            raw = qv::ExtractPartial(rawOf(text, var.syntax), r.offset, r.syntax);
            text = qv::RawToText(raw, r.syntax);
        } else if (qv::NeedsRaw(r)) {
            raw = rawOf(text, var.syntax);
        }
        if (list)
            text = list->ValueToLabel(text);
        qv::ShowInControls(r, text, raw, list);
    }
}

void QvControlBinding::CollectVars(int index) {
    for (int i = 0; i < vars_.count(); ++i) {
        // Only settable variables are rebuilt; index -1 means all of them.
        if ((index != -1 && i != index) || !vars_.settable(i))
            continue;
        QvSNMPVar& var = vars_.item(i);
        QByteArray raw;
        bool haveRaw = false; // the variable's value is read only when a part is put into it
        bool bound = false;
        for (const QvBindingRecord& r : bindings) {
            if (r.index != i)
                continue;
            const bool whole = IsWhole(r) && !r.isBits();
            // For a display string the first binding starts from an empty raw value, so bytes no
            // binding covers are not kept from the current value.
            if (!bound && var.syntax == QvSyntax::displaystr) {
                haveRaw = true; // a display string is rebuilt from its bindings alone
            } else if (!haveRaw && !whole) {
                raw = rawOf(var.optionList ? var.optionList->LabelToValue(var.value) : var.value,
                            var.syntax);
                haveRaw = true;
            }
            qv::CollectFromControls(r, ListOf(r), whole, raw);
            haveRaw = true;
            bound = true;
        }
        if (!bound)
            continue;
        const QString text = qv::RawToText(raw, var.syntax);
        // Back to text and, where the variable has a list, to its label: the form ShowVars reads.
        var.value = var.optionList ? var.optionList->ValueToLabel(text) : text;
    }
}

QWidget*
QvControlBinding::FirstWritten(const qv::VarSelection& selection,
                               const std::function<bool(const QvBindingRecord&)>& which) const {
    for (const QvBindingRecord& r : bindings) {
        // Only records of settable variables the selection names count; the order of bindings
        // decides which is first.
        if (!vars_.settable(r.index) || !selection.names(r.index))
            continue;
        // With no test the first such record's control is returned; with LacksChoice, the first
        // control showing no choice.
        if (!which || which(r))
            return r.first();
    }
    return nullptr;
}

QWidget* QvControlBinding::FirstUnchosen(const qv::VarSelection& selection) const {
    return FirstWritten(selection, qv::LacksChoice);
}

QWidget* QvControlBinding::FirstWritten(const qv::VarSelection& selection) const {
    return FirstWritten(selection, nullptr);
}

void QvControlBinding::EnableControls(bool enabled) {
    for (const QvBindingRecord& r : bindings) {
        for (const auto& c : r.controls) {
            // Entries whose widget is gone test false and are skipped.
            if (c)
                c->setEnabled(enabled);
        }
    }
}

void QvControlBinding::MakeColumns() {
    if (listView)
        qv::MakeColumns(*listView, vars_);
}

void QvControlBinding::AddRow() {
    if (listView)
        qv::AddRow(*listView, vars_);
}

void QvControlBinding::LoadSelectedRow() {
    if (listView)
        qv::LoadSelectedRow(*listView, vars_);
}

void QvControlBinding::StepBeforeGet() {
    if (!listView)
        return;
    MakeColumns();
    // Columns are rebuilt and old rows dropped, so the view holds only rows from this get.
    listView->clear();
}

void QvControlBinding::StepRowReceived() {
    if (listView) {
        AddRow();
        // Pending events are handled so each row appears while the rest still arrive.
        platform::processPendingEvents();
    } else if (showEachRow) {
        // Without a list view, showEachRow refreshes the controls as each row arrives.
        ShowVars(-1);
    }
}

void QvControlBinding::StepCollectControls(const std::function<void(QvSNMPVarList&)>& chosen) {
    // Cleared first, so a variable neither loaded nor bound is left empty.
    for (int i = 0; i < vars_.count(); ++i)
        vars_.item(i).value.clear();
    // With a list view, or with no callback, the selected row supplies the values; otherwise the
    // callback fills them.
    if (listView || !chosen)
        LoadSelectedRow();
    else
        chosen(vars_);
    CollectVars(-1);
}

void QvControlBinding::StepAfterGet() {
    // After a get into a table the controls stay disabled until selecting a row enables them
    // again.
    if (listView && enableOnSelect && vars_.ItemType == MVT_FMV)
        EnableControls(false);
}
