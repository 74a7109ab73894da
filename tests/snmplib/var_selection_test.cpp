// What a write names: every settable variable, or the named ones in the request's text form.
#include "snmplib/var_selection.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(VarSelection, NamesAndTextForm) {
    struct Case {
        const char* name;
        qv::VarSelection selection;
        QString text;
        bool namesTwo;
    };
    const Case cases[] = {
        {"all", qv::VarSelection::all(), "", true},
        {"all stays all when added to", qv::VarSelection::all().add(4), "", true},
        {"named in the order named", qv::VarSelection{5, 2}, "5,2", true},
        {"a name given twice counts once", qv::VarSelection{1}.add(1).add(3), "1,3", false},
        {"a range", qv::VarSelection{0}.addRange(1, 3), "0,1,2,3", true},
        {"an empty range adds nothing", qv::VarSelection{0}.addRange(1, 0), "0", false},
        // Never the empty text: that would send every variable.
        {"nothing named", qv::VarSelection(std::vector<int>{}), "-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.selection.text(), c.text);
        EXPECT_EQ(c.selection.names(2), c.namesTwo);
    }
    EXPECT_TRUE(qv::VarSelection{}.sendsAll());
    EXPECT_FALSE(qv::VarSelection{0}.sendsAll());
    EXPECT_TRUE(qv::VarSelection(std::vector<int>{}).sendsNothing());
}

} // namespace
