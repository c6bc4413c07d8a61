/*
 * Writes a run's counts to a CSV file, one flushed line at a time, through a single static stream.
 * SetPath comes first, then Begin writes the header, Row adds lines and End closes the file;
 * CheckTarget can be called before any of them. The first write failure is reported once and
 * remembered, and after it Row writes nothing more.
 */
#include "scenes/RunCsv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "simulation/GameManager.h"

namespace petri {

void RunCsv::SetPath(const std::string& value) {
    path = value;
    // The only place the failure is cleared: Begin does not reset it, and returns false while it
    // stands.
    failed = false;
}

bool RunCsv::CheckTarget(const std::string& target, std::string& error) {
    struct stat st {};
    // Refuses an existing folder, device or FIFO without opening it. A path that does not exist
    // fails stat and goes on to be created below.
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "\"" + target + "\" is not a regular file";
        return false;
    }
    // Non-blocking, so that a FIFO made in between cannot hang the game; O_NOCTTY keeps a
    // terminal from becoming the game's.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot create \"" + target + "\": " + std::strerror(errno);
        return false;
    }
    // Asks about the file actually opened, since the path may have come to name something else
    // after the first check. By now a regular file has been emptied by O_TRUNC.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        error = "\"" + target + "\" is not a regular file";
        return false;
    }
    return true;
}

// Callers set errno to 0 before they write, so a nonzero value here comes from that step and not
// from older work; zero falls back to a general message.
void RunCsv::CheckWritten() {
    if (failed || out.good()) return;
    failed = true;
    const int code = errno;
    std::fprintf(stderr, "petri: --stats-csv: writing \"%s\" failed: %s\n", path.c_str(),
                 code ? std::strerror(code) : "write error");
    std::fflush(stderr);
}

std::string RunCsv::Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Names "A", "A" and "" with ids "3", "7" and "9" give the labels A_3, A_7 and 9. A missing id is
// replaced by the design's position, counted from 0.
std::string RunCsv::Header(const std::vector<std::string>& names,
                           const std::vector<std::string>& ids) {
    std::map<std::string, int> uses;
    for (const std::string& n : names) ++uses[n];
    std::string line = "t,population,spores";
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string label = names[i];
        const std::string id = i < ids.size() ? ids[i] : std::to_string(i);
        if (label.empty()) {
            label = id;
        } else if (uses[label] > 1) {
            label += "_" + id;
        }
        line += "," + Field(label + "_live") + "," + Field(label + "_mutations");
    }
    return line;
}

bool RunCsv::Begin(const std::vector<std::string>& names, const std::vector<std::string>& ids) {
    if (!Enabled()) return false;
    // Opening a stream that is already open fails, so a table left from an earlier run is closed
    // first.
    if (out.is_open()) out.close();
    errno = 0;
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Debug("stats csv: cannot write " + path);
        CheckWritten();
        return false;
    }
    out << Header(names, ids) << '\n';
    out.flush();
    CheckWritten();
    return !failed;
}

void RunCsv::Row(int second) {
    if (!out.is_open() || failed) return;
    errno = 0;
    out << second << ',' << DataCenter::population << ',' << DataCenter::sporeCount;
    if (GameManager* gm = GameManager::Instance) {
        // The columns carry no names here, so the designs must come in the same order as the names
        // given to Begin. A design without an entry in a count map is written as 0.
        for (const UnitProperty& up : gm->selectedUP) {
            const std::string id = up.id.value_or("");
            auto c = DataCenter::TypeCount.find(id);
            auto m = DataCenter::TypeMutationCount.find(id);
            out << ',' << (c == DataCenter::TypeCount.end() ? 0 : c->second) << ','
                << (m == DataCenter::TypeMutationCount.end() ? 0 : m->second);
        }
    }
    out << '\n';
    out.flush();
    CheckWritten();
}

void RunCsv::End() {
    if (!out.is_open()) return;
    errno = 0;
    // Closing can still fail while writing out what is buffered, so it is checked like any other
    // write.
    out.close();
    CheckWritten();
}

}  // namespace petri
