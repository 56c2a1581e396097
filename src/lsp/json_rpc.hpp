#pragma once
// Messages framed as the protocol frames them: "Content-Length: N" headers,
// a blank line, then N bytes of JSON.
#include <cstddef>
#include <optional>
#include <string>

namespace dorvan::lsp {

class RpcReader {
public:
    explicit RpcReader(int fd) : fd_(fd) {}
    enum class Status { Message, Malformed, End };
    // The next body; Malformed when the headers made no sense (the reader
    // has then skipped past them) or the body was too large to keep.
    Status next(std::string& body);

private:
    bool fill();
    int fd_;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
};

// Writes one framed message; false when the output is gone.
bool writeMessage(int fd, const std::string& body);

}  // namespace dorvan::lsp
