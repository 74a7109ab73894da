/*
 * Turns an inventory file into per-device session parameters, then reads a list of devices side by
 * side on one event loop. readInventory splits each line into its address and switches.
 * fleetDevice layers the defaults, the line's switches and the device file into a Target, then
 * makes its keys. readFleet keeps at most `jobs` coroutine reads running. Each read records its
 * own failure and asks for a pump; the pump reports the finished reads, erases them and starts the
 * next devices.
 */
#include "settings/fleet.h"

#include "app/startup.h"
#include "snmplib/qv_exception.h"

#include <algorithm>
#include <list>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace settings {

std::vector<InventoryLine> readInventory(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FormatError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<InventoryLine> lines;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString text = QString::fromUtf8(file.readLine());
        // A comment: a whole line, or a word that begins with "#".
        static const QRegularExpression comment(QStringLiteral("(^|\\s)#.*$"));
        // The pattern needs the line start or a blank before "#", so a "#" inside a word such as
        // "a#b" stays.
        text.remove(comment);
        const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString address = words.first();
        if (address.startsWith(QLatin1String("/I"), Qt::CaseInsensitive))
            address = address.mid(2);
        // An address never holds the host's switch character, and names a file of its own.
        if (address.isEmpty() || address.contains(u'/') || address.contains(u'\\') ||
            address.startsWith(u'.'))
            throw FormatError(QStringLiteral("%1: line %2: \"%3\" is not a device address")
                                  .arg(path)
                                  .arg(number)
                                  .arg(words.first()));
        lines.push_back({number, address, words.mid(1)});
    }
    return lines;
}

FleetDevice fleetDevice(const InventoryLine& line, const qv::Target& defaults,
                        const QString& deviceFileDir) {
    FleetDevice device{line.address, defaults};
    qv::Target& t = device.target;
    const app::SessionRecords records{t.device, t.scope, t.security};
    t.security.version = 0;
    app::applyArguments(QStringList{QStringLiteral("/I") + line.address} + line.switches,
                        deviceFileDir, records);
    // The module reads the device file before each switch after the address; a line of the
    // address alone would never read it, and its file is what such a line relies on.
    const QString file = app::deviceFilePath(deviceFileDir, line.address);
    if (line.switches.isEmpty() && QFileInfo::exists(file))
        app::applyDeviceFile(file, records);
    // Keys are made only after the switches and the device file have both been applied, so a pass
    // phrase from either one is used.
    qv::makeUserKeys(t.security);
    return device;
}

namespace {

// Jobs sit in a std::list, so the reference each runJob holds stays valid while other jobs are
// erased around it.
struct Job {
    size_t index = 0;
    Export settings;
    QString failure;
    bool failed = false;
    std::optional<Task> task;
};

// One device's read, its failure kept; `ended` tells the runner, which reaps it later (a
// coroutine is never destroyed from inside itself).
Task runJob(Job& job, const FleetDevice& device, ReadOptions options, std::function<void()> ended) {
    try {
        co_await readDeviceTask(device.target, device.address, std::move(options), job.settings);
    } catch (const Unreachable& e) {
        job.failed = true;
        job.failure = e.text();
    } catch (const QvException& e) {
        job.failed = true;
        job.failure = e.text();
    } catch (const std::exception& e) {
        // Whatever else ends one device's read ends that device alone.
        job.failed = true;
        job.failure = QString::fromLocal8Bit(e.what());
    }
    ended();
}

} // namespace

void readFleet(const std::vector<FleetDevice>& devices, const FleetOptions& options,
               const std::function<void(size_t, DeviceOutcome)>& ended) {
    if (devices.empty())
        return;
    QEventLoop loop;
    std::list<Job> running;
    size_t next = 0;
    FleetCount count;
    count.left = int(devices.size());
    bool pumpQueued = false;
    std::function<void()> pump;
    // Many reads can end before the loop runs again, and they queue a single pump. Because the
    // pump is queued, it never runs inside the coroutine that is ending.
    const auto schedule = [&] {
        if (pumpQueued)
            return;
        pumpQueued = true;
        QMetaObject::invokeMethod(
            &loop, [&] { pump(); }, Qt::QueuedConnection);
    };
    ReadOptions readOptions;
    readOptions.bulk = options.bulk;
    // A `jobs` of zero or less reads one device at a time.
    const size_t jobs = size_t(std::max(options.jobs, 1));
    pump = [&] {
        pumpQueued = false;
        // Only finished tasks are erased, so a coroutine frame is destroyed only after it has run
        // to its end.
        for (auto it = running.begin(); it != running.end();) {
            if (!it->task->done()) {
                ++it;
                continue;
            }
            --count.left;
            DeviceOutcome outcome;
            if (it->failed) {
                ++count.failed;
                outcome.failure = it->failure;
            } else {
                ++count.done;
                outcome.settings = std::move(it->settings);
            }
            const size_t index = it->index;
            it = running.erase(it);
            ended(index, std::move(outcome));
            if (options.progress)
                options.progress(count);
        }
        // With jobs = 32 and 100 devices, the first pump starts devices 0 to 31. Each later pump
        // tops the running set back up to 32 until next reaches 100.
        while (running.size() < jobs && next < devices.size()) {
            Job& job = running.emplace_back();
            job.index = next;
            // The task is stored before start(), so the job owns the coroutine before any of its
            // code runs.
            job.task.emplace(runJob(job, devices[next], readOptions, schedule));
            ++next;
            job.task->start();
        }
        if (running.empty())
            loop.quit();
    };
    pump();
    // exec runs only while reads remain: a quit() issued before exec would not end the loop.
    if (!running.empty())
        loop.exec();
}

} // namespace settings
