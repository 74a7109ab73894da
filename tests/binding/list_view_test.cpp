/*
 * Tests how a bound page's variables feed a QTreeWidget list view through the binder: which
 * columns appear and in what order, how each received row becomes an item, and how selecting one
 * loads its texts back into the variables and bound controls. BoundPage holds the variable table
 * and a binder whose Step calls are made in the order a walk runs them: StepBeforeGet,
 * StepRowReceived once per row, StepAfterGet, then StepCollectControls before a set. The last
 * tests use a QvSNMPRequest2Edits that holds its rows without a list view, and a failure raised
 * while a selected row is shown.
 */
#include "binding/list_view_rows.h"
#include "binding/request2edits.h"

#include "tests/binding/binding_fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using test::BoundPage;

// Positions in kTable, so each value is both a variable index and the column of that variable.
enum Column { kIndex, kSecret, kName, kSpare, kGone, kNothing };

// One variable per access case (not accessible, write-only, read-write, hidden, invalid, no
// flags), so the column test shows which become hidden columns, shown columns or none.
constexpr QvSNMPVarDef kTable[] = {
    {"devMib.3.1.1.1", "index", QvSyntax::integer, QvAccess::notaccess},
    {"devMib.3.1.1.2", "secret", QvSyntax::displaystr, QvAccess::writeonly},
    {"devMib.3.1.1.3", "name", QvSyntax::displaystr, QvAccess::readwrite},
    {"devMib.3.1.1.4", "spare", QvSyntax::integer, QvAccess::readwrite | QvAccess::hidden},
    {"devMib.3.1.1.5", "gone", QvSyntax::integer, QvAccess::readwrite | QvAccess::invalid},
    {"devMib.3.1.1.6", "nothing", QvSyntax::integer, 0},
};

// Header texts of every column in column order, so a whole header compares as one list.
QStringList headerOf(const QTreeWidget& lv) {
    QStringList out;
    for (int c = 0; c < lv.columnCount(); ++c)
        out << lv.headerItem()->text(c);
    return out;
}

// Texts of one item across the item's own column count.
QStringList rowOf(const QTreeWidgetItem* row) {
    QStringList out;
    for (int c = 0; c < row->columnCount(); ++c)
        out << row->text(c);
    return out;
}

// Writes values to the page's variables from index 0 on; variables past the list's end keep what
// they held.
void setRow(BoundPage& p, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i)
        p.value(i) = values[i];
}

TEST(ListView, ColumnsHiddenFirstThenShownInListOrder) {
    BoundPage p(kTable, MVT_FMV, 1);
    // Write-only, hidden and invalid variables come first as hidden columns, then the
    // not-accessible index and the read-write name in table order; kNothing, with no access flags,
    // gets no column.
    EXPECT_EQ(qv::ColumnOrder(p.vars), (std::vector<int>{kSecret, kSpare, kGone, kIndex, kName}));

    auto* lv = p.make<QTreeWidget>();
    p.binder.AttachListView(lv, true);
    EXPECT_EQ(headerOf(*lv), QStringList({"secret", "spare", "gone", "index", "name"}));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(lv->isColumnHidden(c)) << c;
    for (int c = 3; c < 5; ++c) {
        EXPECT_FALSE(lv->isColumnHidden(c)) << c;
        // Each shown column is at least as wide as its header's size hint.
        EXPECT_GE(lv->columnWidth(c), lv->header()->sectionSizeHint(c)) << c;
    }
    EXPECT_EQ(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lv->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(lv->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(lv->rootIsDecorated());
    EXPECT_EQ(lv->palette().color(QPalette::Inactive, QPalette::Highlight),
              lv->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST(ListView, ColumnsThePageDesignedStay) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* lv = p.make<QTreeWidget>();
    // Six designed labels are kept as they are.
    lv->setHeaderLabels({"a", "b", "c", "d", "e", "f"});
    p.binder.AttachListView(lv, true);
    EXPECT_EQ(headerOf(*lv), QStringList({"a", "b", "c", "d", "e", "f"}));

    auto* few = p.make<QTreeWidget>();
    // Two labels are too few, so the binder writes its own five-column header instead.
    few->setHeaderLabels({"a", "b"});
    p.binder.AttachListView(few, true);
    EXPECT_EQ(headerOf(*few).size(), 5);
}

TEST(ListView, RowsCarryTheTextsInColumnOrderAndLoadBack) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* lv = p.make<QTreeWidget>();
    p.binder.AttachListView(lv, true);

    setRow(p, {"1", "s1", "first", "10", "x", "n"});
    p.binder.StepRowReceived();
    setRow(p, {"2", "s2", "second", "20", "y", "n"});
    p.binder.StepRowReceived();
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    // Item texts follow the column order: secret, spare, gone, index, name.
    EXPECT_EQ(rowOf(lv->topLevelItem(0)), QStringList({"s1", "10", "x", "1", "first"}));

    // Blanking the variables first proves the selection reloads them from the item; kNothing keeps
    // "kept" because no column holds it.
    setRow(p, {"", "", "", "", "", "kept"});
    lv->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(p.value(kIndex), "1");
    EXPECT_EQ(p.value(kSecret), "s1");
    EXPECT_EQ(p.value(kName), "first");
    EXPECT_EQ(p.value(kGone), "x");
    EXPECT_EQ(p.value(kNothing), "kept"); // in no column

    // A new walk empties the list before its rows arrive.
    p.binder.StepBeforeGet();
    EXPECT_EQ(lv->topLevelItemCount(), 0);
}

// Kind 2 keeps the bound controls disabled after a refresh until a row is selected; kind 3
// leaves them enabled.
TEST(ListView, ControlsFollowTheSelectionForKindTwoOnly) {
    for (const quint8 kind : {MVT_FMV, MVT_UMV}) {
        BoundPage p(kTable, kind, 1);
        auto* lv = p.make<QTreeWidget>();
        auto* name = p.make<QLineEdit>();
        p.binder.BindControl(kName, name);
        p.binder.AttachListView(lv, true);

        p.binder.StepBeforeGet();
        setRow(p, {"1", "s1", "first", "10", "x", ""});
        p.binder.StepRowReceived();
        setRow(p, {"2", "s2", "second", "20", "y", ""});
        p.binder.StepRowReceived();
        p.binder.StepAfterGet();
        // Only MVT_UMV leaves the control enabled after the refresh.
        EXPECT_EQ(name->isEnabled(), kind == MVT_UMV) << int(kind);
        EXPECT_EQ(name->text(), "") << "rows go to the list view, not the controls";

        // Selecting a row enables the control under either kind and loads that row's name.
        lv->topLevelItem(1)->setSelected(true);
        EXPECT_TRUE(name->isEnabled());
        EXPECT_EQ(name->text(), "second");

        // A deselection changes nothing.
        lv->clearSelection();
        EXPECT_TRUE(name->isEnabled());
        EXPECT_EQ(name->text(), "second");
    }
}

TEST(ListView, WithoutEnableOnSelectControlsStayAsTheyAre) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* lv = p.make<QTreeWidget>();
    auto* name = p.make<QLineEdit>();
    p.binder.BindControl(kName, name);
    // With the flag false, selecting changes no control's enabled state, so the one disabled here
    // stays disabled.
    p.binder.AttachListView(lv, false);
    p.binder.StepAfterGet();
    EXPECT_TRUE(name->isEnabled());
    name->setEnabled(false);
    // The variables' current values become row 0, giving an item to select.
    p.binder.StepRowReceived();
    lv->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(name->isEnabled());
}

// Before a set: every text emptied, the selected row loaded, the controls collected over it.
TEST(ListView, CollectControlsStartsFromTheSelectedRow) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* lv = p.make<QTreeWidget>();
    auto* name = p.make<QLineEdit>();
    p.binder.BindControl(kName, name);
    p.binder.AttachListView(lv, true);
    setRow(p, {"7", "s7", "seventh", "70", "z", "other"});
    p.binder.StepRowReceived();
    lv->topLevelItem(0)->setSelected(true);
    name->setText("renamed");
    p.value(kNothing) = "other";

    // Index and secret come from the selected row, the name from the control, which overrides the
    // row's "seventh".
    p.binder.StepCollectControls();
    EXPECT_EQ(p.value(kIndex), "7");
    EXPECT_EQ(p.value(kSecret), "s7");
    EXPECT_EQ(p.value(kName), "renamed");
    EXPECT_EQ(p.value(kNothing), ""); // covered by nothing: sent empty
}

TEST(ListView, WithoutAListViewRowsGoToTheControls) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* name = p.make<QLineEdit>();
    p.binder.BindControl(kName, name);
    p.value(kName) = "direct";
    p.binder.StepRowReceived();
    EXPECT_EQ(name->text(), "direct");
}

// A request that holds its rows instead of listing them: a walk shows none of them, the row
// chosen is shown, and a write starts from it (its key included).
TEST(ListView, WithoutAListViewTheChosenHeldRowIsShownAndWritten) {
    QWidget page;
    QvSNMPRequest2Edits request(&page);
    request.vars.Assign(QvSNMPVarList(kTable, MVT_FMV, 1));
    auto* name = new QLineEdit(&page);
    request.BindControl(kName, name);
    // Received rows are only held in rows; the control stays empty until ChooseRow picks one.
    request.showEachRow = false;
    // Each row sets only the first three variables: index, secret and name.
    for (const QStringList& row : {QStringList{"1", "s1", "first"}, {"2", "s2", "second"}}) {
        for (int i = 0; i < row.size(); ++i)
            request.vars.item(i).value = row[i];
        request.rows.add(request.vars);
        request.RowReceived();
    }
    EXPECT_EQ(name->text(), "");

    request.ChooseRow(1);
    EXPECT_EQ(name->text(), "second");
    request.ChooseRow(0);
    name->setText("renamed");
    // The stale index shows CollectControls reloads the chosen row before reading the controls.
    request.vars.item(kIndex).value = "stale";
    request.CollectControls();
    EXPECT_EQ(request.vars.item(kIndex).value, "1");
    EXPECT_EQ(request.vars.item(kSecret).value, "s1");
    EXPECT_EQ(request.vars.item(kName).value, "renamed");

    request.BeforeGet(); // a new walk forgets the choice
    EXPECT_EQ(request.chosenRow(), -1);
}

TEST(ListView, FailureWhileShowingASelectedRowIsReported) {
    BoundPage p(kTable, MVT_FMV, 1);
    auto* lv = p.make<QTreeWidget>();
    auto* part = p.make<QLineEdit>();
    // A partial binding of secret at byte index 3; the row's secret "ab" has two characters, so
    // showing the selected row fails and the message lands in failures.
    p.binder.BindPartial(kSecret, 3, QvSyntax::uint16, nullptr, part);
    p.binder.AttachListView(lv, true);
    setRow(p, {"1", "ab", "n", "1", "1", ""});
    p.binder.StepRowReceived();
    lv->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(p.binder.failures,
              QStringList({"(QvSNMP++) Out of range for the bit(byte) index of the associated "
                           "SNMP variable's (partial) data!"}));
}

} // namespace
