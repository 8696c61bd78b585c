#include "XmlCharBlocks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#  include <immintrin.h>
#  define FO2EPUB_XML_CHAR_BLOCKS 1
#endif

namespace Xml::Detail {

namespace {

#ifdef FO2EPUB_XML_CHAR_BLOCKS

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first byte of the character that `p` is in or just after the end of, given that every
// character before it is whole: at most three continuation bytes back, and their lead.
const char* characterStart(const char* begin, const char* p)
{
    const char* q = p;
    for (int back = 0; back < 3 && q > begin && continuation(static_cast<unsigned char>(q[-1])); ++back) --q;
    if (q > begin && static_cast<unsigned char>(q[-1]) >= 0xC0) --q;
    return q;
}

// The UTF-8 check of Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte", 2021): each byte is classified with the one before it by three table lookups, whose
// flags meet only where the pair cannot stand in UTF-8.
constexpr char kTooShort = 1 << 0;   // a lead or ASCII, then a lead or ASCII where a continuation was due
constexpr char kTooLong = 1 << 1;    // ASCII, then a continuation
constexpr char kOverlong3 = 1 << 2;  // E0 80..9F
constexpr char kTooLarge = 1 << 3;   // F4 90.., or F5..FF
constexpr char kSurrogate = 1 << 4;  // ED A0..BF
constexpr char kOverlong2 = 1 << 5;  // C0, C1
constexpr char kTooLarge1000 = 1 << 6;
constexpr char kOverlong4 = 1 << 6;                             // F0 80..8F
constexpr char kTwoContinuations = static_cast<char>(1u << 7);  // unless a three- or four-byte lead asks for them
constexpr char kCarry = kTooShort | kTooLong | kTwoContinuations;

// Flags of the byte before, by its high four bits.
inline __m128i firstHighTable()
{
    return _mm_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                         kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
                         kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
                         kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
}

// Flags of the byte before, by its low four bits.
inline __m128i firstLowTable()
{
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    return _mm_setr_epi8(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                         kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                         kLarge | kSurrogate, kLarge, kLarge);
}

// Flags of the byte itself, by its high four bits.
inline __m128i secondHighTable()
{
    constexpr char kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    return _mm_setr_epi8(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                         kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                         kContinuation | kOverlong3 | kTooLarge, kContinuation | kSurrogate | kTooLarge,
                         kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
}

#  define FO2EPUB_AVX2 __attribute__((target("avx2")))

// The sixteen lookups of a table, in both halves of a register: AVX2 looks up within each.
FO2EPUB_AVX2 inline __m256i both(__m128i table) { return _mm256_broadcastsi128_si256(table); }

FO2EPUB_AVX2 inline __m256i highNibbles(__m256i bytes)
{
    return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The 32 bytes that end `n` bytes before the end of `bytes`, with `before` ahead of them.
template <int n>
FO2EPUB_AVX2 inline __m256i shiftedIn(__m256i bytes, __m256i before)
{
    return _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(before, bytes, 0x21), 16 - n);
}

// Nonzero bytes where the 32 bytes, read after the 32 of `before`, hold a fault: malformed
// UTF-8, a C0 control other than tab, LF and CR, or U+FFFE or U+FFFF.
FO2EPUB_AVX2 inline __m256i faultsIn(__m256i bytes, __m256i before)
{
    const __m256i prev1 = shiftedIn<1>(bytes, before);
    const __m256i prev2 = shiftedIn<2>(bytes, before);
    const __m256i prev3 = shiftedIn<3>(bytes, before);
    const __m256i pairs = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(both(firstHighTable()), highNibbles(prev1)),
                         _mm256_shuffle_epi8(both(firstLowTable()), _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(both(secondHighTable()), highNibbles(bytes)));
    // The third and fourth bytes of a sequence: two continuations in a row that are due.
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i due = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i utf8 = _mm256_xor_si256(pairs, due);

    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes);
    const __m256i space = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t')),
                                                          _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))),
                                          _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
    // EF BF BE and EF BF BF.
    const __m256i nonCharacter = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(prev2, _mm256_set1_epi8(static_cast<char>(0xEF))),
                         _mm256_cmpeq_epi8(prev1, _mm256_set1_epi8(static_cast<char>(0xBF)))),
        _mm256_cmpeq_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(1)), _mm256_set1_epi8(static_cast<char>(0xBF))));
    return _mm256_or_si256(_mm256_or_si256(utf8, _mm256_andnot_si256(space, control)), nonCharacter);
}

// Sixty-four bytes a step, each checked whole, plain ASCII or not: a branch on which it is
// would be mispredicted at nearly every step of a text with accents or another script.
FO2EPUB_AVX2 const char* blocksEnd(const char* begin, const char* end)
{
    const char* p = begin;
    __m256i before = _mm256_setzero_si256();  // as if ASCII came first: a continuation at begin is a fault
    for (; end - p >= 64; p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i faults = _mm256_or_si256(faultsIn(a, before), faultsIn(b, a));
        if (!_mm256_testz_si256(faults, faults)) break;
        before = b;
    }
    return characterStart(begin, p);
}

bool hasBlockCheck() { return __builtin_cpu_supports("avx2"); }

#endif

}  // namespace

const char* faultlessPrefixEnd(const char* begin, const char* end)
{
#ifdef FO2EPUB_XML_CHAR_BLOCKS
    if (hasBlockCheck()) return blocksEnd(begin, end);
#else
    (void)end;
#endif
    return begin;
}

}  // namespace Xml::Detail
