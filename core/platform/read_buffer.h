#pragma once

// The bytes of one file read whole, held only while they are parsed. Saved files reach tens of
// megabytes, and on a virtual machine every fresh 4 KiB page costs a fault that takes longer than
// copying the page: a large text goes into slots of the shared range (PageSlots) that the kernel
// may back with 2 MiB pages (a handful of faults instead of thousands), and the values read from it
// take those pages over as the reader passes them; small texts go into an ordinary string.
//
// The file is read, never mapped: a mapped file that another program cuts short kills the reader
// with SIGBUS on its next touch, and a read only comes back short, which the callers notice.

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

class ReadBuffer {
public:
    ReadBuffer() noexcept = default;
    ReadBuffer(ReadBuffer&& other) noexcept;
    ReadBuffer& operator=(ReadBuffer&& other) noexcept;
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;
    ~ReadBuffer() { release(); }

    std::string_view view() const noexcept;
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    // Holds these bytes instead of anything before.
    void assign(std::string text);
    // Gives the memory back; the buffer is empty afterwards.
    void release() noexcept;

    // Room for at least `capacity` bytes in all, keeping the bytes held; false (nothing changed)
    // when the memory is not there.
    bool reserve(std::size_t capacity);
    std::size_t capacity() const noexcept;
    // The bytes after size() up to capacity() may be written, then counted in with grow_by.
    char* end_of_bytes() noexcept;
    void grow_by(std::size_t count) noexcept { size_ += count; }
    // Whether the bytes live in their own mapping (large texts) rather than in a string.
    bool mapped() const noexcept { return mapping_ != nullptr; }
    // For a reader that has gone past `offset` for good: a mapped buffer gives the whole huge pages
    // before it back, where the values read from the text take them over, so a large text and its
    // values are not held in full at once, and the values need less fresh memory. The bytes given
    // back must not be read again; the size stays.
    void drop_before(std::size_t offset) noexcept;

    // From this size on a text gets its own mapping.
    static constexpr std::size_t mapping_threshold = std::size_t{1} << 20;

private:
    std::string small_;
    char* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    std::size_t size_ = 0;
    std::size_t dropped_ = 0;  // bytes at the start already given back
};

// At most `limit` bytes of a regular file at a usable path; false on any failure (not a regular
// file, not readable, a read error, no memory), with `out` then emptied.
bool read_file_into(const std::string& path, ReadBuffer& out, std::size_t limit);

}  // namespace lw
