/*
 * Writes the journal as JSON lines into a File that copies made by `forDevice` share, so a fleet's
 * devices number their lines in one sequence. `pdu` and `event` build a line's body, and `write`
 * prefixes the sequence number, wall-clock milliseconds and the optional device tag, then flushes.
 * `clear` truncates the shared file in place.
 */
#include "device/journal.h"

#include <chrono>

namespace sim {

// Closed when the last Journal sharing this File is gone.
Journal::File::~File() {
    if (handle)
        std::fclose(handle);
}

bool Journal::open(const std::string& path) {
    // Reset first so a failed open leaves the journal closed rather than on its previous file.
    file_.reset();
    if (path.empty())
        return true;
    auto file = std::make_shared<File>();
    file->path = path;
    // Append mode keeps lines from earlier runs.
    file->handle = std::fopen(path.c_str(), "a");
    if (!file->handle)
        return false;
    file_ = std::move(file);
    return true;
}

Journal Journal::forDevice(std::string device) const {
    Journal journal;
    journal.file_ = file_;
    journal.device_ = std::move(device);
    return journal;
}

std::string Journal::quote(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Bytes outside printable ASCII as code points U+0000..U+00FF, one per byte.
            if (c < 0x20 || c >= 0x7f) {
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

void Journal::pdu(const JournalPdu& p) {
    std::string body = "\"op\":" + quote(p.op) + ",\"version\":" + quote(p.version);
    // Only SNMPv3 lines carry user, level and context; the others carry the community.
    if (p.version == "3") {
        body += ",\"user\":" + quote(p.user) + ",\"level\":" + quote(p.level) +
                ",\"context\":" + quote(p.context);
    } else {
        body += ",\"community\":" + quote(p.community);
    }
    body += ",\"varbinds\":[";
    for (std::size_t i = 0; i < p.varbinds.size(); ++i) {
        const auto& vb = p.varbinds[i];
        if (i)
            body += ',';
        body += "{\"oid\":" + quote(oidText(vb.oid)) +
                ",\"type\":" + quote(syntaxName(vb.value.syntax)) +
                ",\"value\":" + quote(valueText(vb.value));
        if (vb.value.syntax == Syntax::OctetString)
            body += ",\"hex\":" + quote(hexText(vb.value.bytes));
        body += '}';
    }
    body += ']';
    if (!p.refused.empty())
        body += ",\"refused\":" + quote(p.refused);
    write(body);
}

void Journal::event(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& jsonFields) {
    std::string body = "\"event\":" + quote(name);
    // Field values are inserted as they are, so callers pass JSON text such as "false" or a quoted
    // string.
    for (const auto& [key, json] : jsonFields)
        body += "," + quote(key) + ":" + json;
    write(body);
}

void Journal::write(const std::string& body) {
    if (!file_ || !file_->handle)
        return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    const std::string device = device_.empty() ? "" : "\"device\":" + quote(device_) + ",";
    // Incremented before printing, so the first line has seq 1.
    std::fprintf(file_->handle, "{\"seq\":%lld,\"ms\":%lld,%s%s}\n", ++file_->seq,
                 static_cast<long long>(ms), device.c_str(), body.c_str());
    // Readers (tests) look at the file while the device runs.
    std::fflush(file_->handle);
}

void Journal::clear() {
    if (!file_ || !file_->handle)
        return;
    // Mode "w" truncates the file; if `freopen` fails the handle becomes null and later writes are
    // skipped.
    file_->handle = std::freopen(file_->path.c_str(), "w", file_->handle);
}

} // namespace sim
