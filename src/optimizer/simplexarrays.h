#pragma once
// The storage of SimplexSolver: its tableau's allocator, and the arrays a
// load sizes for the problem, laid out in one block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace vz {

// Storage that starts on a cache line: with rows padded to a whole number of
// lines as well, no vector load of a row update straddles two lines. A
// resize leaves the new entries unset, as the tableau is filled whole right
// after (zeroing it first cost a pass over it on every load).
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U> &) {}
  T *allocate(std::size_t n) { return static_cast<T *>(::operator new(n * sizeof(T), Alignment)); }
  void deallocate(T *p, std::size_t n) { ::operator delete(p, n * sizeof(T), Alignment); }
  template <typename U>
  void construct(U *p) noexcept
  {
    ::new (static_cast<void *>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U *p, Args &&...args)
  {
    ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const CacheLineAllocator<U> &) const { return true; }
};

// The arrays of SimplexSolver that a load sizes for the problem and that
// keep their sizes until the next, laid out in one block: allocated one by
// one, they made the load of a 10 x 10 problem take 1.29 us against 1.03,
// and its solve with it 6.1 us against 5.5. A copy takes a block of its
// own.
class SimplexArrays {
protected:
  template <typename T>
  class Array {
  public:
    T &operator[](std::size_t i) const { return m_p[i]; }
    T *data() const { return m_p; }
    T *begin() const { return m_p; }
    T *end() const { return m_p + m_n; }
    std::size_t size() const { return m_n; }

  private:
    friend class SimplexArrays;
    T *m_p = nullptr;
    std::size_t m_n = 0;
  };

  SimplexArrays() = default;
  SimplexArrays(const SimplexArrays &other) { *this = other; }
  SimplexArrays &operator=(const SimplexArrays &other);
  // The block moves whole, the arrays pointing into it as they did.
  SimplexArrays(SimplexArrays &&other) noexcept { *this = std::move(other); }
  SimplexArrays &operator=(SimplexArrays &&other) noexcept;
  ~SimplexArrays() = default;

  // Lays the arrays out for `rows` rows and `cols` columns, their entries
  // unset, the stored columns' for as many stored columns as columns.
  void layOut(int rows, int cols);
  // The stored columns' arrays down to `stored` of them.
  void setStored(int stored);

  // Per column.
  Array<int> m_rowOf;
  Array<int> m_homeRow;           // artificial column -> the row it started in
  Array<int> m_twin;              // the column it is the negation of, or -1
  Array<int> m_storedOf;          // the stored column that holds it
  Array<int> m_singleRow0;        // the row of its one non-zero entry as loaded, or -1
  Array<double> m_singleValue0;   // that entry
  Array<double> m_sign;           // 1, or -1 for the negated twin
  Array<double> m_c;              // current costs
  Array<double> m_z;
  Array<double> m_d;
  Array<double> m_penalty;        // 0, or minus a huge value for basic and barred columns
  Array<std::uint8_t> m_barred;
  // Per row.
  Array<double> m_b0;             // initial right-hand sides, for feasibility scales
  Array<double> m_shift;          // the perturbation, as a change of the loaded right-hand sides
  Array<double> m_scale0;         // max(1, |b|, largest |entry|) as loaded
  Array<double> m_cb;
  // Per stored column.
  Array<int> m_storedColumns;     // its column, and its negated twin or -1
  Array<double> m_zStored;        // scratch
  Array<std::uint8_t> m_storedBarred;  // all its columns barred

private:
  enum Extent { Column, Row, TwoPerColumn };
  template <typename A, typename B, typename F>
  static void forEachArray(A &a, B &b, F &&f);

  struct Free {
    void operator()(std::byte *p) const { ::operator delete(p, std::align_val_t{64}); }
  };
  std::unique_ptr<std::byte, Free> m_block;  // each array on a cache line of its own
  std::size_t m_blockSize = 0;               // bytes
};

} // namespace vz
