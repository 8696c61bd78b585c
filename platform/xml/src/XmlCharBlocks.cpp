#include "XmlCharBlocks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#  include <immintrin.h>
#  define FO2EPUB_XML_CHAR_BLOCKS 1
#endif

namespace Xml::Detail {

namespace {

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

#ifdef FO2EPUB_XML_CHAR_BLOCKS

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
__attribute__((target("ssse3"))) inline __m128i firstHighTable()
{
    return _mm_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                         kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
                         kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
                         kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
}

// Flags of the byte before, by its low four bits.
__attribute__((target("ssse3"))) inline __m128i firstLowTable()
{
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    return _mm_setr_epi8(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                         kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                         kLarge | kSurrogate, kLarge, kLarge);
}

// Flags of the byte itself, by its high four bits.
__attribute__((target("ssse3"))) inline __m128i secondHighTable()
{
    constexpr char kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    return _mm_setr_epi8(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                         kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                         kContinuation | kOverlong3 | kTooLarge, kContinuation | kSurrogate | kTooLarge,
                         kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
}

__attribute__((target("ssse3"))) inline __m128i highNibbles(__m128i bytes)
{
    return _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
}

// Nonzero bytes where the sixteen bytes, read after the sixteen of `before`, hold a fault:
// malformed UTF-8, a C0 control other than tab, LF and CR, or U+FFFE or U+FFFF.
__attribute__((target("ssse3"))) inline __m128i faultsIn(__m128i bytes, __m128i before)
{
    const __m128i prev1 = _mm_alignr_epi8(bytes, before, 15);
    const __m128i prev2 = _mm_alignr_epi8(bytes, before, 14);
    const __m128i prev3 = _mm_alignr_epi8(bytes, before, 13);
    const __m128i pairs =
        _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(firstHighTable(), highNibbles(prev1)),
                                    _mm_shuffle_epi8(firstLowTable(), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
                      _mm_shuffle_epi8(secondHighTable(), highNibbles(bytes)));
    // The third and fourth bytes of a sequence: two continuations in a row that are due.
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i due = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i utf8 = _mm_xor_si128(pairs, due);

    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    const __m128i space = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    // EF BF BE and EF BF BF.
    const __m128i nonCharacter =
        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(prev2, _mm_set1_epi8(static_cast<char>(0xEF))),
                                    _mm_cmpeq_epi8(prev1, _mm_set1_epi8(static_cast<char>(0xBF)))),
                      _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(1)), _mm_set1_epi8(static_cast<char>(0xBF))));
    return _mm_or_si128(_mm_or_si128(utf8, _mm_andnot_si128(space, control)), nonCharacter);
}

// Nonzero bytes where one of the last three bytes leads a sequence longer than what is left.
__attribute__((target("ssse3"))) inline __m128i unfinished(__m128i bytes)
{
    const __m128i most = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                       static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm_subs_epu8(bytes, most);
}

__attribute__((target("ssse3"))) inline bool anySet(__m128i bytes)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) != 0xFFFF;
}

// Sixty-four bytes a step: plain ASCII (the most of a book) is passed by one comparison each
// sixteen, any other step is checked whole, without a branch for each character.
__attribute__((target("ssse3"))) const char* blocksEnd(const char* begin, const char* end)
{
    const char* p = begin;
    __m128i before = _mm_setzero_si128();  // as if ASCII came first: a continuation at begin is a fault
    __m128i pending = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi8(' ');
    for (; end - p >= 64; p += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        // As signed bytes, those from 0x80 up are below the space too.
        const __m128i unusual = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(a, space), _mm_cmplt_epi8(b, space)),
                                             _mm_or_si128(_mm_cmplt_epi8(c, space), _mm_cmplt_epi8(d, space)));
        __m128i faults;
        if (_mm_movemask_epi8(unusual) == 0) {
            faults = pending;  // a sequence the bytes before left unfinished
            pending = _mm_setzero_si128();
        } else {
            faults = _mm_or_si128(_mm_or_si128(faultsIn(a, before), faultsIn(b, a)),
                                  _mm_or_si128(faultsIn(c, b), faultsIn(d, c)));
            pending = unfinished(d);
        }
        if (anySet(faults)) break;
        before = d;
    }
    return characterStart(begin, p);
}

bool hasBlockCheck() { return __builtin_cpu_supports("ssse3"); }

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
