/*
 * Lays out every per-row and per-column array of SimplexArrays in one block aligned to 64 bytes.
 * forEachArray() visits the arrays in one fixed order, each with its extent. Sizing, copying and
 * moving all go through that one walk, so every array sits at the same offset in any block laid
 * out for the same sizes.
 */
#include "simplexarrays.h"

#include <cstring>
#include <type_traits>

namespace vz {

// f(an array of `a`, the same of `b`, its entries per column or row).
template <typename A, typename B, typename F>
void SimplexArrays::forEachArray(A &a, B &b, F &&f)
{
  f(a.m_rowOf, b.m_rowOf, Column);
  f(a.m_homeRow, b.m_homeRow, Column);
  f(a.m_twin, b.m_twin, Column);
  f(a.m_storedOf, b.m_storedOf, Column);
  f(a.m_singleRow0, b.m_singleRow0, Column);
  f(a.m_singleValue0, b.m_singleValue0, Column);
  f(a.m_sign, b.m_sign, Column);
  f(a.m_c, b.m_c, Column);
  f(a.m_z, b.m_z, Column);
  f(a.m_d, b.m_d, Column);
  f(a.m_penalty, b.m_penalty, Column);
  f(a.m_barred, b.m_barred, Column);
  f(a.m_b0, b.m_b0, Row);
  f(a.m_shift, b.m_shift, Row);
  f(a.m_scale0, b.m_scale0, Row);
  f(a.m_cb, b.m_cb, Row);
  // Room for as many stored columns as columns (see setStored()).
  f(a.m_storedColumns, b.m_storedColumns, TwoPerColumn);
  f(a.m_zStored, b.m_zStored, Column);
  f(a.m_storedBarred, b.m_storedBarred, Column);
}

SimplexArrays &SimplexArrays::operator=(const SimplexArrays &other)
{
  if (this == &other)
    return *this;
  // A copy gets a block of its own, of the other's size, or none when the other has none.
  m_block.reset(other.m_block ? static_cast<std::byte *>(::operator new(other.m_blockSize, std::align_val_t{64}))
                              : nullptr);
  m_blockSize = other.m_blockSize;
  if (m_block)
    std::memcpy(m_block.get(), other.m_block.get(), m_blockSize);
  forEachArray(*this, other, [this, &other](auto &mine, const auto &theirs, Extent) {
    using T = std::remove_reference_t<decltype(mine[0])>;
    // Each array keeps its byte offset: one at the other's block + 128 lands at this block + 128.
    mine.m_p = theirs.m_p ? reinterpret_cast<T *>(m_block.get()
                                                  + (reinterpret_cast<const std::byte *>(theirs.m_p) - other.m_block.get()))
                          : nullptr;
    mine.m_n = theirs.m_n;
  });
  return *this;
}

SimplexArrays &SimplexArrays::operator=(SimplexArrays &&other) noexcept
{
  if (this == &other)
    return *this;
  m_block = std::move(other.m_block);
  m_blockSize = std::exchange(other.m_blockSize, 0);
  // The other's arrays are left null with size 0, pointing into nothing.
  forEachArray(*this, other, [](auto &mine, auto &theirs, Extent) { mine = std::exchange(theirs, {}); });
  return *this;
}

void SimplexArrays::layOut(int rows, int cols)
{
  // Sized on a first pass, placed on the second.
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t at = 0;
    forEachArray(*this, *this, [&](auto &array, const auto &, Extent extent) {
      using T = std::remove_reference_t<decltype(array[0])>;
      // Pass 0 only adds up the sizes; the pointers are set on pass 1, once the block is large
      // enough.
      array.m_p = pass == 0 ? nullptr : reinterpret_cast<T *>(m_block.get() + at);
      array.m_n = std::size_t(extent == Row ? rows : extent == Column ? cols : 2 * cols);
      // Each array is rounded up to whole 64-byte lines, so the next one starts on a cache line:
      // 10 ints (40 bytes) take 64.
      at += (array.m_n * sizeof(T) + 63) / 64 * 64;
    });
    // The block only grows; a smaller layout reuses the block it has.
    if (pass == 0 && at > m_blockSize) {
      m_block.reset(static_cast<std::byte *>(::operator new(at, std::align_val_t{64})));
      m_blockSize = at;
    }
  }
}

void SimplexArrays::setStored(int stored)
{
  // Only the sizes change. The room stays laid out for as many stored columns as columns, so
  // `stored` must not exceed the column count.
  m_storedColumns.m_n = 2 * std::size_t(stored);
  m_zStored.m_n = std::size_t(stored);
  m_storedBarred.m_n = std::size_t(stored);
}

} // namespace vz
