#include "core/platform/read_buffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/base/posix_io.h"
#include "core/base/utf8.h"
#include "core/platform/address_space.h"
#include "core/platform/memory_poison.h"
#include "core/platform/page_slots.h"

namespace lw {
namespace {

std::size_t round_up(std::size_t n, std::size_t step) { return (n + step - 1) / step * step; }

// Only the whole huge pages are advised to be huge: a partly used one at the end would count its
// unused part towards the process's memory.
char* map_aligned(std::size_t size) {
    char* start = map_huge_aligned(size);
    if (start != nullptr) advise_huge_pages(start, size / huge_page_size * huge_page_size);
    return start;
}

// Room of at least `capacity` bytes: slots of the shared range, whose pages the values read from
// the text take over as the reader passes them, or else a mapping of its own. Null: no memory.
char* take_room(std::size_t capacity, std::size_t& size) {
    if (PageSlots* slots = PageSlots::instance()) {
        const std::size_t count = round_up(capacity, PageSlots::slot_size) / PageSlots::slot_size;
        if (char* start = slots->take(count)) {
            size = count * PageSlots::slot_size;
            unpoison_memory(start, size);
            return start;
        }
    }
    size = round_up(capacity, system_page_size());
    return map_aligned(size);
}

// Gives back [start, start + size) of a buffer's room, which starts on a huge-page boundary.
// `warm`: the bytes are done with, and their pages should go to the next taker as they are.
void give_back_room(char* start, std::size_t size, bool warm) {
    if (size == 0) return;
    if (PageSlots::contains(start)) {
        poison_memory(start, size);
        PageSlots::instance()->give_back(start, size / PageSlots::slot_size, warm);
    } else if (warm) {
        give_back_pages(start, size);
    } else {
        unmap_memory(start, size);
    }
}

}  // namespace

ReadBuffer::ReadBuffer(ReadBuffer&& other) noexcept
    : small_(std::move(other.small_)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)),
      size_(std::exchange(other.size_, 0)),
      dropped_(std::exchange(other.dropped_, 0)) {
    other.small_.clear();
}

ReadBuffer& ReadBuffer::operator=(ReadBuffer&& other) noexcept {
    if (this != &other) {
        release();
        small_ = std::move(other.small_);
        other.small_.clear();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapping_size_ = std::exchange(other.mapping_size_, 0);
        size_ = std::exchange(other.size_, 0);
        dropped_ = std::exchange(other.dropped_, 0);
    }
    return *this;
}

std::string_view ReadBuffer::view() const noexcept { return {mapping_ != nullptr ? mapping_ : small_.data(), size_}; }

void ReadBuffer::assign(std::string text) {
    release();
    small_ = std::move(text);
    size_ = small_.size();
}

void ReadBuffer::release() noexcept {
    // Slots already given back are not the buffer's any more; a mapping of its own goes whole.
    if (mapping_ != nullptr) {
        if (PageSlots::contains(mapping_)) {
            give_back_room(mapping_ + dropped_, mapping_size_ - dropped_, false);
            // The reader is done: pages it passed that no value took are not kept warm.
            if (dropped_ > 0) PageSlots::instance()->cool_warm();
        } else {
            unmap_memory(mapping_, mapping_size_);
        }
    }
    mapping_ = nullptr;
    mapping_size_ = 0;
    std::string().swap(small_);
    size_ = 0;
    dropped_ = 0;
}

void ReadBuffer::drop_before(std::size_t offset) noexcept {
    if (mapping_ == nullptr) return;
    const std::size_t end = std::min(offset, size_) / huge_page_size * huge_page_size;
    if (end <= dropped_) return;
    give_back_room(mapping_ + dropped_, end - dropped_, true);
    dropped_ = end;
}

std::size_t ReadBuffer::capacity() const noexcept { return mapping_ != nullptr ? mapping_size_ : small_.size(); }

char* ReadBuffer::end_of_bytes() noexcept { return (mapping_ != nullptr ? mapping_ : small_.data()) + size_; }

bool ReadBuffer::reserve(std::size_t capacity) {
    if (capacity <= this->capacity()) return true;
    if (mapping_ == nullptr && capacity < mapping_threshold) {
        // The string's length is the room; only the first size_ bytes count.
        try {
            small_.resize(capacity);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    if (capacity > SIZE_MAX - 2 * huge_page_size) return false;
    std::size_t size = 0;
    char* fresh = take_room(capacity, size);
    if (fresh == nullptr) return false;
    // Bytes already given back are gone; they read as zero bytes in the new room.
    const std::size_t gone = std::min(dropped_, size_);
    if (gone > 0) std::memset(fresh, 0, gone);
    if (size_ > gone) std::memcpy(fresh + gone, view().data() + gone, size_ - gone);
    const std::size_t kept = size_;
    release();
    mapping_ = fresh;
    mapping_size_ = size;
    size_ = kept;
    return true;
}

bool read_file_into(const std::string& path, ReadBuffer& out, std::size_t limit) {
    out.release();
    if (!is_usable_path(path)) return false;
    const int fd = io::open_regular_for_reading(path);
    if (fd < 0) return false;
    struct stat st {};
    std::size_t expected = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) expected = static_cast<std::size_t>(st.st_size);
    // One byte more than the size, so that the end of the file is seen without growing the room.
    bool ok = out.reserve(std::min(expected < SIZE_MAX ? expected + 1 : expected, limit));
    while (ok && out.size() < limit) {
        if (out.size() == out.capacity()) {
            // The file grew since its size was taken.
            const std::size_t more = std::max<std::size_t>(out.capacity(), 65536);
            ok = out.reserve(out.capacity() + std::min(more, limit - out.capacity()));
            if (!ok) break;
        }
        const std::size_t want = std::min(out.capacity(), limit) - out.size();
        const ssize_t n = ::read(fd, out.end_of_bytes(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.grow_by(static_cast<std::size_t>(n));
    }
    io::close_file(fd);
    if (!ok) out.release();
    return ok;
}

}  // namespace lw
