// Handle tables of the w16 layer: each kind of handle (global memory, windows, GDI objects, DCs,
// modules, tasks, menus ...) comes from its own table as a 16-bit value in a range of its own,
// so a handle survives being packed into one word and a stale or foreign handle is refused.
#pragma once

#include <cstdint>
#include <vector>

namespace w16 {

// A table of slots. Handles are first + index * step; freed slots are reused only after every
// other free slot (first in, first out), so a freed handle stays invalid for as long as possible.
template <class T> class HandleTable {
  public:
    HandleTable(uint16_t first, uint16_t step, uint16_t capacity)
        : first_(first), step_(step), capacity_(capacity) {
        // Steps of a power of two decode by mask and shift (handles are looked up on every lock).
        pow2_ = step && (step & (step - 1)) == 0;
        while (pow2_ && (1u << shift_) < step) ++shift_;
    }

    // Issues a handle for the value; 0 when the table is full.
    uint16_t add(T* value) {
        uint32_t index;
        if (head_ != tail_) {
            index = free_[head_ % free_.size()];
            ++head_;
        } else if (slots_.size() < capacity_) {
            index = (uint32_t)slots_.size();
            slots_.push_back(nullptr);
        } else {
            return 0;
        }
        slots_[index] = value;
        ++count_;
        return (uint16_t)(first_ + index * step_);
    }

    // The value of a live handle, or nullptr for anything else.
    T* get(uint32_t handle) const {
        uint32_t index;
        if (!decode(handle, &index)) return nullptr;
        return slots_[index];
    }

    // Frees the handle; answers the value it held, or nullptr when it was not live.
    T* remove(uint32_t handle) {
        uint32_t index;
        if (!decode(handle, &index) || !slots_[index]) return nullptr;
        T* value = slots_[index];
        slots_[index] = nullptr;
        --count_;
        if (free_.size() < capacity_) free_.resize(capacity_);
        free_[tail_ % free_.size()] = index;
        ++tail_;
        return value;
    }

    size_t count() const { return count_; }
    uint16_t capacity() const { return capacity_; }

    // Calls fn(handle, value) for every live handle, in slot order.
    template <class F> void each(F&& fn) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) fn((uint16_t)(first_ + i * step_), slots_[i]);
    }

  private:
    bool decode(uint32_t handle, uint32_t* index) const {
        if (handle < first_) return false;
        uint32_t off = handle - first_;
        if (pow2_) {
            if (off & (step_ - 1u)) return false;
            *index = off >> shift_;
        } else {
            if (off % step_) return false;
            *index = off / step_;
        }
        return *index < slots_.size();
    }

    uint16_t first_, step_, capacity_;
    bool pow2_ = false;
    unsigned shift_ = 0;
    std::vector<T*> slots_;
    std::vector<uint32_t> free_;
    uint64_t head_ = 0, tail_ = 0;
    size_t count_ = 0;
};

// The ranges of the handle kinds, disjoint so that a handle of one kind is never valid as another.
enum : uint16_t {
    HT_GLOBAL_FIRST = 0x1002,
    HT_GLOBAL_STEP = 2,
    HT_GLOBAL_COUNT = 14000, // to 0x7D62
    HT_WINDOW_FIRST = 0x8004,
    HT_WINDOW_STEP = 4,
    HT_WINDOW_COUNT = 2000, // to 0x9F44
    HT_GDI_FIRST = 0xA002,
    HT_GDI_STEP = 2,
    HT_GDI_COUNT = 7000, // to 0xD6D2
    HT_DC_FIRST = 0xD802,
    HT_DC_STEP = 2,
    HT_DC_COUNT = 1000, // to 0xDFD2
    HT_MODULE_FIRST = 0xE006,
    HT_MODULE_STEP = 8,
    HT_MODULE_COUNT = 250, // to 0xE7D6
    HT_TASK_FIRST = 0xE80E,
    HT_TASK_STEP = 16,
    HT_TASK_COUNT = 60, // to 0xEBCE
    HT_MENU_FIRST = 0xEC02,
    HT_MENU_STEP = 2,
    HT_MENU_COUNT = 1000, // to 0xF3D2
    HT_MISC_FIRST = 0xF402,
    HT_MISC_STEP = 2,
    HT_MISC_COUNT = 3000, // to 0xFF72
};

} // namespace w16
