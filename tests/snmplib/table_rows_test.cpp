// The rows a walk read, held by value: cells by row and variable index, a column, a row found by
// a cell, a row loaded back into the list.
#include "snmplib/table_rows.h"
#include "snmplib/var_selection.h"
#include "snmplib/varlist.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

constexpr QvSNMPVarDef kSlots[] = {
    {"", "Index", QvSyntax::integer, QvAccess::readonly},
    {"devMib.2.7.3.1.1", "IP", QvSyntax::ipaddress, QvAccess::readwrite},
    {"devMib.2.7.3.1.2", "MAC", QvSyntax::macaddress, QvAccess::readwrite},
    {"devMib.2.7.3.1.9", "Spare", QvSyntax::integer, QvAccess::invalid},
};

TEST(TableRows, CellsColumnsAndRowsLoadedBack) {
    QvSNMPVarList vars(kSlots, MVT_UMV, 1);
    qv::TableRows rows;
    const QStringList read[] = {{"1", "10.0.0.1", "000F3D0000A1"},
                                {"2", "0.0.0.0", "000000000000"},
                                {"3", "10.0.0.3", "000F3D0000A3"}};
    for (const QStringList& r : read) {
        for (int i = 0; i < r.size(); ++i)
            vars.item(i).value = r[i];
        rows.add(vars);
    }
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.cell(2, 1), "10.0.0.3");
    EXPECT_EQ(rows.cell(3, 1), ""); // past the rows
    EXPECT_EQ(rows.cell(0, 9), ""); // past the list
    EXPECT_EQ(rows.column(1), (QStringList{"10.0.0.1", "0.0.0.0", "10.0.0.3"}));
    EXPECT_EQ(rows.find(1, "0.0.0.0"), 1);
    EXPECT_EQ(rows.find(1, "10.0.0.9"), -1);

    // What the list held last stays until a row is loaded; then every variable is that row's.
    rows.load(0, vars);
    EXPECT_EQ(vars.item(0).value, "1");
    EXPECT_EQ(vars.item(2).value, "000F3D0000A1");
    rows.load(7, vars); // nothing outside the rows
    EXPECT_EQ(vars.item(1).value, "10.0.0.1");
    rows.clear();
    EXPECT_TRUE(rows.isEmpty());
}

TEST(TableRows, SettableExceptFollowsTheDescriptors) {
    const QvSNMPVarList vars(kSlots, MVT_UMV, 1);
    // The key and the variable flagged invalid by its descriptor are never named.
    EXPECT_EQ(qv::VarSelection::settableExcept(vars, {}), (qv::VarSelection{1, 2}));
    EXPECT_EQ(qv::VarSelection::settableExcept(vars, {2}), (qv::VarSelection{1}));
    EXPECT_TRUE(qv::VarSelection::settableExcept(vars, {1, 2}).sendsNothing());
}

} // namespace
