// A fixed run of cells that all read as one value from the start without touching memory.
//
// The pages come from the system as shared zero pages and only become the game's own memory
// where a cell is written, so a large sparse array costs what is used of it: the glyph atlas
// (rows fill as text needs them). The board's model keeps its grid the same way, on its own,
// since it builds without the engine. A cell keeps its value minus `Blank`, which lets an
// array whose empty cell is -1 start as zero pages too. Clearing is the owner's job (it
// knows which cells it wrote); only Fill passes over the run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define MD_ZERO_CELLS_MMAP 1
#endif

template <class T, T Blank = T(0)>
class ZeroCells {
public:
    // A cell as a value: reads and assignments go through the offset.
    class Ref {
    public:
        explicit Ref(T* p) : p_(p) {}
        operator T() const { return static_cast<T>(*p_ + Blank); }
        Ref& operator=(T v) {
            *p_ = static_cast<T>(v - Blank);
            return *this;
        }
        Ref& operator=(const Ref& o) { return *this = static_cast<T>(o); }

    private:
        T* p_;
    };

    ZeroCells() = default;
    ZeroCells(const ZeroCells&) = delete;
    ZeroCells& operator=(const ZeroCells&) = delete;
    ZeroCells(ZeroCells&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    ZeroCells& operator=(ZeroCells&& o) noexcept {
        if (this != &o) {
            Release();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
        }
        return *this;
    }
    ~ZeroCells() { Release(); }

    // Replaces the run with n blank cells; throws std::bad_alloc when the system has none.
    void Allocate(std::size_t n) {
        Release();
        if (n == 0) return;
#ifdef MD_ZERO_CELLS_MMAP
        void* p = mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
#else
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
#endif
        data_ = static_cast<T*>(p);
        size_ = n;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Ref operator[](std::size_t k) { return Ref(data_ + k); }
    T operator[](std::size_t k) const { return static_cast<T>(data_[k] + Blank); }
    // Every cell to v: touches the whole run.
    void Fill(T v) { std::fill(data_, data_ + size_, static_cast<T>(v - Blank)); }
    // The stored cells (value minus Blank), for copying runs of them out or in.
    T* data() { return data_; }
    const T* data() const { return data_; }

private:
    void Release() {
        if (!data_) return;
#ifdef MD_ZERO_CELLS_MMAP
        munmap(data_, size_ * sizeof(T));
#else
        std::free(data_);
#endif
        data_ = nullptr;
        size_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
};
