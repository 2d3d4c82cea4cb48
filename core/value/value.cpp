#include "core/value/value.h"

#include <new>

namespace lw {

// A long string's bytes behind a shared count. The length is kept in the value.
struct Value::StringBlock {
    std::atomic<long> refs;  // 8 bytes; block_data() relies on the bytes starting right after

    char* data() noexcept { return reinterpret_cast<char*>(this + 1); }

    static StringBlock* make(std::string_view s) {
        void* raw = allocate_value_memory(sizeof(StringBlock) + s.size());
        auto* block = new (raw) StringBlock{{1}};
        std::memcpy(block->data(), s.data(), s.size());
        return block;
    }
    static void drop(StringBlock* block, std::size_t size) noexcept {
        if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block->~StringBlock();
            release_value_memory(block, sizeof(StringBlock) + size);
        }
    }
};

TablePtr::TablePtr(const TablePtr& other) noexcept : table_(other.table_) {
    if (table_) table_->refs_.fetch_add(1, std::memory_order_relaxed);
}

TablePtr::~TablePtr() {
    if (table_ && table_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete table_;
}

long TablePtr::use_count() const noexcept { return table_ ? table_->refs_.load(std::memory_order_relaxed) : 0; }

TablePtr make_table() {
    auto* table = new Table();
    table->refs_.store(1, std::memory_order_relaxed);
    return TablePtr(table, TablePtr::Adopt{});
}

Value::Value(bool b) noexcept {
    bytes_[0] = b ? 1 : 0;
    bytes_[15] = static_cast<unsigned char>(Kind::boolean);
}

Value::Value(double x) noexcept {
    store(x);
    bytes_[15] = static_cast<unsigned char>(Kind::number);
}

static_assert(sizeof(std::atomic<long>) == 8);

void Value::make_long_string(std::string_view s) {
    StringBlock* block = StringBlock::make(s);
    store(block);
    std::uint64_t size = s.size();
    std::memcpy(bytes_ + 8, &size, 7);  // little-endian: the low 56 bits
    bytes_[15] = static_cast<unsigned char>(Kind::string);
}

Value::Value(TablePtr table) noexcept {
    if (!table) {
        bytes_[15] = 0;
        return;
    }
    store(std::exchange(table.table_, nullptr));
    bytes_[15] = static_cast<unsigned char>(Kind::table);
}

void Value::retain() const noexcept {
    unsigned tag = bytes_[15];
    if (tag == static_cast<unsigned>(Kind::string)) {
        load<StringBlock*>()->refs.fetch_add(1, std::memory_order_relaxed);
    } else if (tag == static_cast<unsigned>(Kind::table)) {
        load<Table*>()->refs_.fetch_add(1, std::memory_order_relaxed);
    }
}

void Value::release() noexcept {
    unsigned tag = bytes_[15];
    if (tag == static_cast<unsigned>(Kind::string)) {
        StringBlock::drop(load<StringBlock*>(), long_size());
    } else if (tag == static_cast<unsigned>(Kind::table)) {
        // Adopt the reference and let the pointer's destructor drop it.
        TablePtr(load<Table*>(), TablePtr::Adopt{});
    }
    bytes_[15] = 0;
}

TablePtr Value::table_ptr() const noexcept {
    Table* table = as_table();
    if (!table) return {};
    table->refs_.fetch_add(1, std::memory_order_relaxed);
    return TablePtr(table, TablePtr::Adopt{});
}

}  // namespace lw
