// The main window's status line is narrower than a long status text: it keeps the text's end
// (the time of the answer) with a gap in the middle, and shows the whole text as its tooltip.
#include "app/main_window.h"
#include "tests/support/device_window.h"

#include <gtest/gtest.h>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

namespace {

class StatusLine : public test::DeviceWindow {};

TEST_F(StatusLine, ALongStatusKeepsItsEndAndShowsItWholeAsTooltip) {
    start("recent");
    holdCapabilityRefresh();
    auto* line = form->statusBar()->findChild<QLabel*>("StatusPanel");
    ASSERT_TRUE(line);
    line->setToolTip(QString());
    const QString text = "Get: (SNMPClass) SNMP request timed out! Request: front panel. Receive "
                         "at 12:02:04 PM.";
    line->setText(text);
    ASSERT_GT(line->fontMetrics().horizontalAdvance(text), line->contentsRect().width());
    EXPECT_EQ(line->text(), text); // the text itself stays whole

    // What the operator sees is the text with its middle left out, as a label showing that.
    QLabel shown;
    shown.setFont(line->font());
    shown.setAlignment(line->alignment());
    shown.setFixedSize(line->size());
    shown.setText(
        line->fontMetrics().elidedText(text, Qt::ElideMiddle, line->contentsRect().width()));
    ASSERT_TRUE(shown.text().endsWith("12:02:04 PM."));
    const auto pixels = [](QWidget& w) {
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(pixels(*line) == pixels(shown));

    const QPoint at = line->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, line->mapToGlobal(at));
    QToolTip::hideText();
    QCoreApplication::sendEvent(line, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), text);
    QToolTip::hideText();
}

} // namespace
