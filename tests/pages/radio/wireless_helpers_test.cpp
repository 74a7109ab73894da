// Channel lists, shared by the radio pages.
#include "pages/common/channels.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>
#include <QComboBox>

namespace {

// One call of fillChannelCombo per case: the blank-separated channel text, the value to select,
// the items expected afterwards, whether the call reports the value as found, and the expected
// current index. That index is 0 when the value is not listed but items exist, and -1 when the
// list is empty.
struct FillCase {
    const char* name;
    QString list;
    QString value;
    QStringList items;
    bool found;
    int selected;
};

TEST(ChannelList, FillsTheComboAndSelectsTheValueWhenListed) {
    const FillCase cases[] = {
        {"single blanks", "1 6 11", "6", {"1", "6", "11"}, true, 1},
        {"runs of blanks", "1  6   11", "11", {"1", "6", "11"}, true, 2},
        {"leading and trailing blanks", "  1 6 ", "1", {"1", "6"}, true, 0},
        {"value not listed", "1 6 11", "3", {"1", "6", "11"}, false, 0},
        {"empty list", "", "6", {}, false, -1},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        // The combo starts with stale items and index 1, so each case proves that the old items
        // are replaced and the selection reset, not kept.
        combo.addItems({"old", "items"});
        combo.setCurrentIndex(1);
        EXPECT_EQ(pages::fillChannelCombo(&combo, c.list, c.value), c.found);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo.currentIndex(), c.selected);
    }
    // The default list splits into 11 channels.
    EXPECT_EQ(pages::channelsOf(pages::kDefaultChannelList).size(), 11);
}

} // namespace
