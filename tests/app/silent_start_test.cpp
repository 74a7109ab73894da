// A device that is silent while the module starts: what it left unknown is not taken for 0. The
// window says at once that the device does not answer, reads the unknown capabilities once the
// device answers, and then has the menus and save mode of a normal start; a page asked for
// before then says why it does not open.
#include "app/menu_items.h"
#include "tests/support/device_window.h"

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace {

using kwtest::SimDevice;
constexpr int kWaitMs = 20000;

// What the operator gets of the device's capabilities: every flag the probe reads, save mode,
// and every menu item's visibility once each menu has opened.
struct Outcome {
    QHash<QString, QString> flags;
    bool saveSupported = false;
    QHash<QString, bool> visible;
};

// A window started while the device answers nothing.
class SilentWindow : public test::DeviceWindow {
protected:
    // A second window for the same device, started while the device answers nothing.
    void restartSilent() {
        form.reset();
        app::setSaveSupported(false);
        ASSERT_TRUE(sim->command("silence 1.3 any"));
        form = std::make_unique<TMainForm>(
            QStringList{"/I" + sim->address(), "/R" + QString(SimDevice::kReadCommunity)});
        ASSERT_TRUE(form->started());
        form->show();
    }
};

class SilentStart : public SilentWindow, public ::testing::WithParamInterface<const char*> {
protected:
    Outcome outcome() {
        holdCapabilityRefresh();
        Outcome o;
        // As numbers, which is how pages and menus read them (a flag the device lacks reads as
        // 0 whether it still holds its design text or was emptied), and the firmware text.
        for (const rules::FlagVariable& fv : rules::probedVariables())
            o.flags.insert(QString::fromLatin1(fv.flag.name()),
                           QString::number(form->capabilities().number(fv.flag)));
        o.flags.insert("firmware", form->capabilities().text(rules::flags::Ed_FwVer));
        o.saveSupported = app::saveSupported();
        for (const char* menu : {"advanced2", "tools2", "status2", "stStats1"})
            emit form->menu(menu)->aboutToShow();
        for (const app::MenuEntry& entry : app::kMenuEntries)
            o.visible.insert(QString::fromLatin1(entry.name),
                             form->menuItem(entry.name)->isVisible());
        return o;
    }
    QString statusLine() const {
        return form->statusBar()->findChild<QLabel*>("StatusPanel")->text();
    }
};

TEST_P(SilentStart,
       TheUnknownCapabilitiesAreReadWhenTheDeviceAnswersAndTheMenusAreThoseOfANormalStart) {
    start(GetParam());
    const Outcome normal = outcome();
    restartSilent();
    if (HasFatalFailure())
        return;
    // Told at once, naming the device and the cause.
    EXPECT_TRUE(statusLine().contains("No answer from " + sim->address()))
        << statusLine().toStdString();
    EXPECT_FALSE(form->capabilities().complete());
    EXPECT_TRUE(form->menuBar()->isEnabled());

    // The capability refresh empties the periodic flags meanwhile (every eighth tick); emptied and
    // unanswered, they are not known either.
    ASSERT_TRUE(SimDevice::waitUntil(
        [&] { return form->capabilities().text(rules::flags::Ed_FwVer).isEmpty(); }, kWaitMs));
    EXPECT_FALSE(form->capabilities().known(rules::flags::Ed_FwVer));

    ASSERT_TRUE(sim->command("clear"));
    ASSERT_TRUE(SimDevice::waitUntil([&] { return form->capabilities().complete(); }, kWaitMs))
        << form->capabilities().unknown().join(", ").toStdString();
    const Outcome after = outcome();
    EXPECT_EQ(after.flags, normal.flags);
    EXPECT_EQ(after.saveSupported, normal.saveSupported);
    EXPECT_EQ(form->menuItem("Configration1")->isVisible(), normal.saveSupported);
    for (auto at = normal.visible.begin(); at != normal.visible.end(); ++at)
        EXPECT_EQ(after.visible.value(at.key()), at.value()) << at.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, SilentStart, ::testing::Values("recent", "early"));

class SilentStartPage : public SilentWindow {};

TEST_F(SilentStartPage, APageAskedForBeforeTheFeaturesAreKnownSaysSoAndOpensOnceTheyAre) {
    int opened = 0;
    const auto saved = app::pageFactories();
    app::setPageFactories({{"TFM_LanCfg", [&](QWidget* owner) {
                                ++opened;
                                auto page = std::make_unique<QDialog>(owner);
                                QMetaObject::invokeMethod(page.get(), &QDialog::accept,
                                                          Qt::QueuedConnection);
                                return page;
                            }}});
    start("recent");
    restartSilent();
    if (HasFatalFailure())
        return;
    prompter.shown.clear();

    form->menuItem("hLan1")->trigger();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains("not known yet"))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(sim->address()));

    ASSERT_TRUE(sim->command("clear"));
    form->menuItem("hLan1")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(form->capabilities().complete());
    app::setPageFactories(saved);
}

} // namespace
