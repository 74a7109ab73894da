/*
 * Implements the shared page base and the free helpers that pages call. A page owns its requests,
 * and every request shares one silence object and reports its idle moments back to the page. A
 * close is allowed only when no request is busy and no registered condition holds. A refused close
 * is kept in closeAsked_ and tried again from a queued call once the handler depth handling_ is
 * back to zero. Writes go through writeInOrder, which first checks every collected request and
 * only then runs the writes. Refusals, status texts and the wait dialog are shown through the
 * small helpers at the end.
 */
#include "pages/common/page.h"

#include "app/main_window.h"
#include "binding/choice.h"
#include "pages/common/flags.h"
#include "pages/common/selection.h"
#include "platform/prompter.h"
#include "platform/whole_text.h"
#include "rules/messages.h"
#include "snmplib/qv_exception.h"

#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QShowEvent>
#include <QStatusBar>
#include <QTreeView>
#include <utility>

namespace pages {

Page::Page(QWidget* owner) : QDialog(owner) {
    setModal(true);
    // An owner that is no CapabilitySource leaves capabilities_ on the empty none_ member, so
    // capabilities() and flag() never dereference null.
    if (const auto* source = dynamic_cast<const rules::CapabilitySource*>(owner))
        capabilities_ = &source->capabilities();
}

// Requests go before the widgets they are bound to (members are destroyed before the QObject
// children), so no answer handler of theirs can reach a destroyed control.
Page::~Page() = default;

void Page::beginAction() {
    // handle() calls this before guard() raises handling_. So only a handler started from outside
    // any running handler resets the shared silence state; a nested one keeps the state of the
    // action that is already running.
    if (handling_ == 0)
        silence_->reset();
}

void Page::configure(QvSNMPRequest2Controls& request, const RequestOptions& options) {
    // Every request of the page holds the same silence object, so the device's silence in one
    // action is known to all of them.
    request.silence = silence_;
    request.mode = options.asynchronous ? QvSNMPRequest2Controls::asynchronous
                                        : QvSNMPRequest2Controls::synchronous;
    if (options.status)
        request.SetStatusOutput(options.status);
    if (options.timeout > 0)
        request.timeout = options.timeout;
    request.silentFailures = options.silent;
    // Each request that becomes idle may be the last answer a remembered close was waiting for.
    request.OnIdle = [this] {
        if (closeAsked_)
            retryCloseLater();
    };
}

bool Page::conditionHolds() const {
    return std::any_of(keepOpen_.begin(), keepOpen_.end(), [](const auto& c) { return c(); });
}

bool Page::exchangesOutstanding() const {
    // A page with no requests and no conditions has nothing outstanding and may close.
    return std::any_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->busy; }) ||
           conditionHolds();
}

void Page::keepOpenWhile(std::function<bool()> condition) {
    keepOpen_.push_back(std::move(condition));
}

bool Page::FormCloseQuery() {
    return !exchangesOutstanding();
}

bool Page::guard(const std::function<void()>& body) {
    // A handler may be what the page waits for (its flags, its next command): a remembered close
    // is tried again when the outermost one has ended.
    ++handling_;
    // The destructor runs on every way out of guard, including an exception that no catch below
    // handles, so handling_ cannot stay raised.
    struct Ends {
        Page& page;
        ~Ends() {
            if (--page.handling_ == 0 && page.closeAsked_)
                page.retryCloseLater();
        }
    } ends{*this};
    // Each kind of fault is reported its own way and makes guard return false. Any other
    // QvException text goes to the status output.
    try {
        body();
        return true;
    } catch (const QvNotRead& e) {
        // A write stopped before anything was sent: the device's values were never shown.
        refuse(e.text(), rules::msg::kWarning, e.control());
        return false;
    } catch (const QvNoChoice& e) {
        // A write stopped before anything was sent: the operator chooses first.
        if (e.control())
            refuseUnchosen(e.control());
        else
            showStatus(statusOutput_, e.text());
        return false;
    } catch (const QvException& e) {
        showStatus(statusOutput_, e.text());
        return false;
    }
}

void Page::closeRefused() {
    // A close refused only because requests are busy is remembered. One refused by a registered
    // condition is forgotten, because that condition ends only when the operator acts.
    closeAsked_ = !conditionHolds();
}

void Page::retryCloseLater() {
    // Several idle moments in one pass of the event loop queue only one retry.
    if (retryQueued_)
        return;
    retryQueued_ = true;
    // A queued call runs after the current handlers have returned, so reject() never runs in the
    // middle of one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            retryQueued_ = false;
            // Still waiting for an answer or a handler: the next idle moment tries again.
            if (closeAsked_ && handling_ == 0 &&
                std::none_of(requests_.begin(), requests_.end(),
                             [](const auto& r) { return r->busy; }))
                reject();
        },
        Qt::QueuedConnection);
}

void Page::reject() {
    // If the close is refused again, closeRefused decides afresh whether it stays remembered.
    if (FormCloseQuery()) {
        closeAsked_ = false;
        QDialog::reject();
    } else {
        closeRefused();
    }
}

void Page::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        closeAsked_ = false;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
        closeRefused();
    }
}

void Page::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; std::exchange makes this block run on the first non-spontaneous show only.
    if (!event->spontaneous() && !std::exchange(shownOnce_, true)) {
        // Decided once the page is built: which lists it shows depends on the device.
        for (QStatusBar* bar : findChildren<QStatusBar*>())
            platform::showCutMessageWhole(*bar);
        const QList<QTreeView*> lists = findChildren<QTreeView*>();
        // isVisibleTo asks against the page itself, so lists hidden by the page's own setup do not
        // count even though the page is not on screen yet.
        const bool showsList = std::any_of(lists.begin(), lists.end(),
                                           [this](QTreeView* l) { return l->isVisibleTo(this); });
        if (showsList && layout()) {
            // No smaller than its controls need, as large as the operator likes; the lists
            // take the room they are given.
            layout()->setSizeConstraint(QLayout::SetMinimumSize);
            // Removes any fixed maximum size the form set, so the size grip can enlarge the page.
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            setSizeGripEnabled(true);
        }
    }
    QDialog::showEvent(event);
}

void waitForAnswer(const QvSNMPRequest2Controls& request) {
    // Waits up to 50 ms for events on each turn instead of spinning, and returns as soon as busy
    // is false.
    while (request.busy)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

Bind::Bind(int i, QWidget* c, QString f) : index(i), control(c), format(std::move(f)) {}

void bind(QvSNMPRequest2Edits& request, std::initializer_list<Bind> bindings) {
    for (const Bind& b : bindings) {
        // Only a QLineEdit uses the format; any other control type is bound as a whole.
        if (auto* edit = qobject_cast<QLineEdit*>(b.control))
            request.BindFormat(b.index, b.format, edit);
        else
            request.BindControl(b.index, b.control);
    }
}

bool refuse(const QString& text, const QString& title, QWidget* focus) {
    platform::message(title, text);
    if (focus)
        focus->setFocus();
    return false;
}

bool refuseAndClear(const QString& text, const QString& title, QLineEdit* field) {
    field->clear();
    return refuse(text, title, field);
}

bool refuse(const rules::Refusal& refusal, const QWidget* within) {
    // An empty field name gives no control, so nothing is cleared or focused; otherwise findChild
    // searches by objectName through all descendants of `within`.
    QWidget* field = refusal.field.isEmpty() ? nullptr : within->findChild<QWidget*>(refusal.field);
    if (refusal.clear)
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
    return refuse(refusal.text, refusal.caption, refusal.focus ? field : nullptr);
}

bool apply(QvSNMPRequest2Controls& request, ApplyOptions options) {
    // Apply takes its arguments in the order refresh-after, collect, sends.
    return request.Apply(options.refreshAfter, options.collect, options.sends);
}

Write::Write(QvSNMPRequest2Controls* r, bool runIt, ApplyOptions options)
    : run([r, options] { return apply(*r, options); }), when(runIt),
      request(options.collect ? r : nullptr), sends(options.sends) {}

Write::Write(std::function<bool()> step, bool runIt) : run(std::move(step)), when(runIt) {}

bool writeInOrder(std::initializer_list<Write> writes) {
    return writeInOrder(std::span(writes.begin(), writes.size()));
}

// There are three passes: read checks, choice checks, then the writes. Example: A (when true,
// collecting) and B (when false): only A is checked and run. If A's run returns false, nothing
// after it is sent.
bool writeInOrder(std::span<const Write> writes) {
    // A field that could not be read, or a choice missing, anywhere stops the sequence before its
    // first write.
    for (const Write& write : writes)
        if (write.when && write.request)
            write.request->CheckRead();
    for (const Write& write : writes) {
        if (write.when && write.request)
            if (QWidget* unchosen = write.request->UnchosenControl(write.sends))
                return refuseUnchosen(unchosen);
    }
    for (const Write& write : writes) {
        if (write.when && !write.run())
            return false;
    }
    return true;
}

void waitForRestart(QWidget* owner, const std::function<void(TFM_Waiting&)>& prepare) {
    // The dialog lives on the stack, and exec() blocks modally until it closes.
    TFM_Waiting wait(owner);
    if (prepare)
        prepare(wait);
    wait.exec();
}

bool waitForRestartUnlessSaved(QWidget* owner, const std::function<void(TFM_Waiting&)>& prepare) {
    // With save-and-activate nothing is shown and the caller gets false.
    if (app::saveSupported())
        return false;
    waitForRestart(owner, prepare);
    return true;
}

void waitWithoutRestart(QWidget* owner, const Pause& pause,
                        const std::function<void(TFM_Waiting&)>& prepare) {
    waitForRestart(owner, [&](TFM_Waiting& wait) {
        wait.sendReboot = false;
        // An empty title keeps whatever Label2 the dialog already has.
        if (!pause.title.isEmpty())
            wait.Label2->setText(pause.title);
        wait.Label3->setText(pause.text);
        wait.secondsLeft = pause.seconds;
        // Runs after the pause values are set, so the caller's prepare can override them.
        if (prepare)
            prepare(wait);
    });
}

void showStatus(QWidget* output, const QString& text) {
    // Any other widget type is ignored; qobject_cast of a null output gives null, so a null output
    // shows nothing.
    if (auto* bar = qobject_cast<QStatusBar*>(output))
        bar->showMessage(text);
    else if (auto* label = qobject_cast<QLabel*>(output))
        label->setText(text);
}

QLabel* addStatusPanel(QStatusBar* bar) {
    QLabel* panel = named(new platform::EndKeepingLabel(bar), "StatusPanel");
    // Stretch factor 1 lets the panel take the bar's free width.
    bar->addWidget(panel, 1);
    return panel;
}

} // namespace pages
