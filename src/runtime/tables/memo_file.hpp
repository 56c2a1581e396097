#pragma once
// The dBASE III memo file: 512-byte blocks, block 0 holds the number of the
// next free block, each text ends with 1Ah 1Ah.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/tables/file_io.hpp"
#include "runtime/tables/mapped_file.hpp"

namespace dorvan {

constexpr uint32_t kMemoBlock = 512;
// The longest text: the longest string a program can hold.
constexpr size_t kMemoMax = 65535;

class MemoFile {
public:
    MemoFile() = default;
    void open(const std::string& path, bool readOnly);
    bool isOpen() const { return f_.isOpen(); }
    void close() { f_.close(); }
    const std::string& fileName() const { return name_; }

    // The file's raw bytes, for scans over many texts at once: its size,
    // bytes [off, off + n) or "Read error", and the same bytes mapped
    // (empty when the file cannot be).
    uint64_t size() const { return fileSize(f_, name_); }
    void readBytes(uint64_t off, void* buf, size_t n) const { readAt(f_, name_, off, buf, n); }
    MappedFile map(uint64_t off, size_t n) const { return MappedFile(f_, off, n); }

    // The text stored from block nBlock; 0 is the empty text.
    std::string read(uint32_t nBlock) const;
    // Stores cText, in place of the text at nOld when it fits; returns the
    // block number to keep in the record (0 for an empty text). A text
    // longer than kMemoMax is refused ("Write error"), as read() would.
    uint32_t write(std::string_view cText, uint32_t nOld);

    // A new empty memo file's bytes.
    static std::string emptyFile();
    // Appends one text to a memo image being built; returns its block.
    // Any length: the image's maker checks what it puts in.
    static uint32_t appendTo(std::string& image, std::string_view cText);
    // Sets the next-free-block header of an image.
    static void finish(std::string& image);

private:
    uint32_t headerNext() const;
    uint32_t nextFree() const;
    FileHandle f_;
    mutable ReadCache cache_{1 << 18};
    std::string name_;
    bool readOnly_ = true;
};

}  // namespace dorvan
