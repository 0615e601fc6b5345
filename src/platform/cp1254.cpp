#include "cp1254.h"

#include <array>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vz::cp1254 {

namespace {

// 0x80-0x9F differ from Latin-1; so do the six Turkish letters. An undefined
// byte keeps the C1 control of its own value, so it survives a round trip.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

constexpr std::array<char16_t, 256> makeTable()
{
  std::array<char16_t, 256> t{};
  for (int i = 0; i < 256; ++i)
    t[i] = char16_t(i);
  for (int i = 0; i < 32; ++i)
    t[0x80 + i] = High[i];
  t[0xD0] = 0x011E;  // Ğ
  t[0xDD] = 0x0130;  // İ
  t[0xDE] = 0x015E;  // Ş
  t[0xF0] = 0x011F;  // ğ
  t[0xFD] = 0x0131;  // ı
  t[0xFE] = 0x015F;  // ş
  return t;
}

constexpr std::array<char16_t, 256> Table = makeTable();

int byteFor(char16_t c)
{
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF && Table[c] == c))
    return c;
  for (int i = 0x80; i < 256; ++i)
    if (Table[i] == c)
      return i;
  return -1;
}

// Most stored text is plain ASCII, which widens and narrows unchanged, many
// characters at a time as one vector: sixteen where the machine has SSE2
// (every x86-64 does), else eight. Fields are short (a number text is 11
// bytes), too short for the compiler's own loop vectors, so the last part
// of a text of eight or more goes as one more vector that overlaps the one
// before; what follows the first character outside ASCII goes one by one.
using Bytes8 = unsigned char __attribute__((vector_size(8)));
using Chars8 = unsigned short __attribute__((vector_size(16)));
static_assert(sizeof(Chars8) == 8 * sizeof(char16_t));
constexpr std::uint64_t HighBytes = 0x8080808080808080ULL;
constexpr std::uint64_t HighChars = 0xFF80FF80FF80FF80ULL;

// Eight bytes at `in` widened to `out`; false, nothing written, when one is
// outside ASCII.
inline bool widen8(const unsigned char *in, char16_t *out)
{
  std::uint64_t word;
  std::memcpy(&word, in, sizeof word);
  if (word & HighBytes)
    return false;
  Bytes8 narrow;
  std::memcpy(&narrow, &word, sizeof narrow);
  const Chars8 wide = __builtin_convertvector(narrow, Chars8);
  std::memcpy(out, &wide, sizeof wide);
  return true;
}

inline bool narrow8(const char16_t *in, char *out)
{
  std::uint64_t words[2];
  std::memcpy(words, in, sizeof words);
  if ((words[0] | words[1]) & HighChars)
    return false;
  Chars8 wide;
  std::memcpy(&wide, words, sizeof wide);
  const Bytes8 narrow = __builtin_convertvector(wide, Bytes8);
  std::memcpy(out, &narrow, sizeof narrow);
  return true;
}

#ifdef __SSE2__
inline bool widen16(const unsigned char *in, char16_t *out)
{
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
  if (_mm_movemask_epi8(bytes) != 0)
    return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
  return true;
}

inline bool narrow16(const char16_t *in, char *out)
{
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 8));
  const __m128i high = _mm_and_si128(_mm_or_si128(lo, hi), _mm_set1_epi16(short(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF)
    return false;
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(lo, hi));
  return true;
}

// A text of eight to sixteen (a name, a number text): its first eight and
// its last eight, which overlap, tested together and moved together.
inline bool widenShort(const unsigned char *in, char16_t *out, qsizetype n)
{
  const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
  const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + n - 8));
  if (_mm_movemask_epi8(_mm_unpacklo_epi64(head, tail)) != 0)
    return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(head, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n - 8), _mm_unpacklo_epi8(tail, zero));
  return true;
}

inline bool narrowShort(const char16_t *in, char *out, qsizetype n)
{
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + n - 8));
  const __m128i high = _mm_and_si128(_mm_or_si128(head, tail), _mm_set1_epi16(short(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF)
    return false;
  const __m128i bytes = _mm_packus_epi16(head, tail);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(out + n - 8), _mm_srli_si128(bytes, 8));
  return true;
}
#endif

// The ASCII run at the start of `n` characters, moved by `wide` (sixteen)
// and `eight`; returns how many were moved: all `n`, or fewer when one
// outside ASCII stopped it (the rest is then the caller's, from there).
template <typename In, typename Out, typename Wide, typename Eight>
qsizetype moveAscii(const In *in, Out *out, qsizetype n, const Wide &wide, const Eight &eight)
{
  qsizetype i = 0;
#ifdef __SSE2__
  for (; i + 16 <= n; i += 16)
    if (!wide(in + i, out + i))
      return i;
  if (i == n)
    return n;
  // The rest inside the last sixteen, which the ones before were.
  if (n >= 16)
    return wide(in + n - 16, out + n - 16) ? n : i;
#else
  (void)wide;
#endif
  for (; i + 8 <= n; i += 8)
    if (!eight(in + i, out + i))
      return i;
  if (i < n && n >= 8 && eight(in + n - 8, out + n - 8))
    return n;
  return i;
}

} // namespace

void decodeInto(QByteArrayView bytes, char16_t *out)
{
  const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
#ifdef __SSE2__
  qsizetype i = n >= 8 && n < 16 ? (widenShort(in, out, n) ? n : 0) : moveAscii(in, out, n, widen16, widen8);
#else
  qsizetype i = moveAscii(in, out, n, widen8, widen8);
#endif
  for (; i < n; ++i)
    out[i] = Table[in[i]];
}

QString decode(QByteArrayView bytes)
{
  QString out(bytes.size(), Qt::Uninitialized);
  decodeInto(bytes, reinterpret_cast<char16_t *>(out.data()));
  return out;
}

bool encodeInto(QStringView text, char *out)
{
  const char16_t *in = text.utf16();
  const qsizetype n = text.size();
#ifdef __SSE2__
  qsizetype i = n >= 8 && n < 16 ? (narrowShort(in, out, n) ? n : 0) : moveAscii(in, out, n, narrow16, narrow8);
#else
  qsizetype i = moveAscii(in, out, n, narrow8, narrow8);
#endif
  bool ok = true;
  for (; i < n; ++i) {
    const int b = byteFor(in[i]);
    ok = ok && b >= 0;
    out[i] = b < 0 ? '?' : static_cast<char>(b);
  }
  return ok;
}

QByteArray encode(QStringView text, bool *lossless)
{
  QByteArray out(text.size(), Qt::Uninitialized);
  const bool ok = encodeInto(text, out.data());
  if (lossless)
    *lossless = ok;
  return out;
}

bool canEncode(QStringView text)
{
  for (QChar c : text)
    if (byteFor(c.unicode()) < 0)
      return false;
  return true;
}

} // namespace vz::cp1254
