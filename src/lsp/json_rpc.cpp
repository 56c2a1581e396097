#include "lsp/json_rpc.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dorvan::lsp {

namespace {

// A body larger than this is read through and refused, never held.
constexpr size_t kMaxBody = size_t(64) << 20;

bool iequalsPrefix(const std::string& line, const char* name, size_t n) {
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

}  // namespace

bool RpcReader::fill() {
    if (eof_) return false;
    if (pos_ > 0 && pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    }
    char chunk[65536];
    while (true) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buf_.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        eof_ = true;
        return false;
    }
}

RpcReader::Status RpcReader::next(std::string& body) {
    long long length = -1;
    bool sawHeader = false, bad = false;
    while (true) {
        size_t nl = buf_.find('\n', pos_);
        if (nl == std::string::npos) {
            if (buf_.size() - pos_ > 8192) {  // a header line that never ends
                pos_ = buf_.size();
                return Status::Malformed;
            }
            if (!fill()) return sawHeader ? Status::Malformed : Status::End;
            continue;
        }
        std::string line = buf_.substr(pos_, nl - pos_);
        pos_ = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!sawHeader) continue;  // stray blank lines between messages
            break;
        }
        sawHeader = true;
        if (iequalsPrefix(line, "content-length:", 15)) {
            char* end = nullptr;
            const char* v = line.c_str() + 15;
            while (*v == ' ') ++v;
            errno = 0;
            long long n = std::strtoll(v, &end, 10);
            if (end == v || *end != '\0' || n < 0 || errno)
                bad = true;
            else
                length = n;
        } else if (line.find(':') == std::string::npos) {
            bad = true;
        }
    }
    if (bad || length < 0) return Status::Malformed;
    size_t want = static_cast<size_t>(length);
    bool keep = want <= kMaxBody;
    body.clear();
    while (want > 0) {
        if (pos_ == buf_.size() && !fill()) return Status::End;
        size_t take = std::min(want, buf_.size() - pos_);
        if (keep) body.append(buf_, pos_, take);
        pos_ += take;
        want -= take;
    }
    if (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    }
    return keep ? Status::Message : Status::Malformed;
}

bool writeMessage(int fd, const std::string& body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace dorvan::lsp
