/*
 * Runs curl transfers for device behaviours, one worker thread each, and reports back on the
 * device's timer loop. launch starts the thread over a Job, and whenDone polls every 5 ms through
 * Device::after until the job is done. It then joins the thread and calls the continuation on the
 * loop. tftpJob builds the URL and source address, tftpUpload fills in the data and journals the
 * result, and uploadOnCommand ties an upload to a SET of a command object.
 */
#include "device/behaviours/tftp_client.h"

#include <algorithm>

namespace sim {
namespace {

size_t received(char* ptr, size_t size, size_t count, void* job) {
    static_cast<Job*>(job)->data.append(ptr, size * count);
    return size * count;
}

// Copies at most what remains after `sent`. Returning 0 ends the upload: for 1200 bytes with
// 512-byte buffers the calls return 512, 512, 176 and then 0.
size_t toSend(char* buffer, size_t size, size_t count, void* userdata) {
    auto* job = static_cast<Job*>(userdata);
    const std::size_t n = std::min(size * count, job->data.size() - job->sent);
    std::copy_n(job->data.data() + job->sent, n, buffer);
    job->sent += n;
    return n;
}

// A nonzero return makes curl abort the transfer, so setting job.abort stops it at the next
// progress call.
int progress(void* job, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Job*>(job)->abort ? 1 : 0;
}

// Runs on the worker thread. done is set only after code and error are filled in, so a finished
// job has both in place. Without CURLOPT_NOPROGRESS 0, curl would never call progress.
// CURLOPT_NOSIGNAL keeps curl's timeouts from using signals in this thread.
void perform(Job& job) {
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl_easy_init();
    if (!c) {
        job.code = CURLE_FAILED_INIT;
        job.done = true;
        return;
    }
    curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &job);
    if (!job.source.empty())
        curl_easy_setopt(c, CURLOPT_INTERFACE, job.source.c_str());
    if (job.tftp)
        curl_easy_setopt(c, CURLOPT_TFTP_NO_OPTIONS, 1L); // plain RFC 1350, 512-byte blocks
    if (!job.userPassword.empty())
        curl_easy_setopt(c, CURLOPT_USERPWD, job.userPassword.c_str());
    if (job.upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &toSend);
        curl_easy_setopt(c, CURLOPT_READDATA, &job);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(job.data.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &received);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &job);
    }
    job.code = curl_easy_perform(c);
    // curl's own message is preferred, with the generic text for the code used when the buffer is
    // empty.
    job.error = error[0] ? error : curl_easy_strerror(job.code);
    curl_easy_cleanup(c);
    job.done = true;
}

// Reschedules itself until done is set. Its closure holds the shared_ptr, so the Job outlives the
// thread, which is joined before `then` runs.
void whenDone(Device& d, std::shared_ptr<Job> job, std::function<void(Job&)> then) {
    d.after(5, [&d, job = std::move(job), then = std::move(then)]() mutable {
        if (!job->done)
            return whenDone(d, std::move(job), std::move(then));
        job->worker.join();
        then(*job);
    });
}

Value current(Device& d, const Oid& oid) {
    const Object* o = d.store().find(oid);
    return o ? o->current() : Value{};
}

} // namespace

// The function-local static runs curl_global_init once. A failure is remembered, so every later
// call also returns false.
bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Percent-encodes the name for the URL path. If escaping fails, the name becomes empty.
std::string escaped(const std::string& name) {
    char* e = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
}

void launch(Device& d, std::shared_ptr<Job> job, std::function<void(Job&)> then) {
    // The thread gets a raw pointer. The Job stays alive through the shared_ptr that whenDone's
    // closure keeps until after the join.
    job->worker = std::thread([raw = job.get()] { perform(*raw); });
    whenDone(d, std::move(job), std::move(then));
}

std::shared_ptr<Job> tftpJob(Device& d, const std::string& server, const std::string& name) {
    auto job = std::make_shared<Job>();
    job->tftp = true;
    job->source = d.settings().listenAddress;
    job->url =
        "tftp://" + server + ":" + std::to_string(d.settings().tftpPort) + "/" + escaped(name);
    return job;
}

// "bytes" is the size of job.data, which for an upload is the whole content offered, whatever the
// outcome.
void journalTransfer(Device& d, const char* protocol, const char* op, const std::string& name,
                     const Job& job) {
    d.journal().event("transfer",
                      {{"protocol", Journal::quote(protocol)},
                       {"op", Journal::quote(op)},
                       {"file", Journal::quote(name)},
                       {"bytes", std::to_string(job.data.size())},
                       {"result", Journal::quote(job.code == CURLE_OK ? "ok" : job.error)}});
}

void tftpUpload(Device& d, const std::string& server, const std::string& name, std::string data,
                std::function<void(Job&)> then) {
    auto job = tftpJob(d, server, name);
    job->upload = true;
    job->data = std::move(data);
    launch(d, job, [&d, name, then = std::move(then)](Job& done) {
        journalTransfer(d, "tftp", "put", name, done);
        if (then)
            then(done);
    });
}

// No hook is installed when the command object is missing or curl cannot be set up. Every SET
// returns the command to its resting value, and only upload.value starts an upload. The server and
// name are read at commit, while the content is taken after delayMs.
void uploadOnCommand(Device& device, UploadOnCommand upload) {
    if (!device.store().find(upload.command) || !curlReady())
        return;
    const Oid command = upload.command;
    device.onSet(command, [upload = std::move(upload)](Device& d, const Value& v) {
        if (Object* o = d.store().edit(upload.command))
            o->active = o->initial; // the command reads back its resting value
        if (v.number != upload.value)
            return;
        // Set hooks run once the SET is committed: the address and name it carried are in place.
        const std::string server = valueText(current(d, upload.server));
        const std::string name = current(d, upload.fileName).bytes;
        d.after(upload.delayMs,
                [&d, upload, server, name] { tftpUpload(d, server, name, upload.content(d)); });
    });
}

} // namespace sim
