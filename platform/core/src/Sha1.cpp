#include <core/Sha1.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#  include <cpuid.h>
#  include <immintrin.h>
#endif

namespace Core {

namespace {

std::uint32_t rotateLeft(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#  define FO2EPUB_SHA1_NI 1

bool cpuHasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c >> 9) & 1, sse41 = (c >> 19) & 1;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && ((b >> 29) & 1);
}

template <int F>
__attribute__((target("sha,sse4.1,ssse3"))) inline __m128i rounds4(__m128i abcd, __m128i e)
{
    return _mm_sha1rnds4_epu32(abcd, e, F);
}

// Four rounds (group g of 20), with the message schedule for the groups to come.
template <int F>
__attribute__((target("sha,sse4.1,ssse3"))) inline void group(int g, __m128i& abcd, __m128i (&e)[2], __m128i (&msg)[4])
{
    __m128i& current = e[g & 1];
    __m128i& other = e[(g + 1) & 1];
    current = g == 0 ? _mm_add_epi32(current, msg[0]) : _mm_sha1nexte_epu32(current, msg[g % 4]);
    other = abcd;
    if (g >= 3 && g <= 18) msg[(g + 1) % 4] = _mm_sha1msg2_epu32(msg[(g + 1) % 4], msg[g % 4]);
    abcd = rounds4<F>(abcd, current);
    if (g >= 1 && g <= 16) msg[(g + 3) % 4] = _mm_sha1msg1_epu32(msg[(g + 3) % 4], msg[g % 4]);
    if (g >= 2 && g <= 17) msg[(g + 2) % 4] = _mm_xor_si128(msg[(g + 2) % 4], msg[g % 4]);
}

// The same blocks with the CPU's SHA instructions, about four times faster.
__attribute__((target("sha,sse4.1,ssse3"))) void blocksWithShaExtensions(std::uint32_t* h, const std::uint8_t* p,
                                                                         std::size_t count)
{
    const __m128i bigEndian = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0);
    for (; count > 0; --count, p += 64) {
        const __m128i abcdBefore = abcd, eBefore = e0;
        __m128i msg[4];
        for (int i = 0; i < 4; ++i)
            msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), bigEndian);
        __m128i e[2] = {e0, _mm_setzero_si128()};
#  pragma GCC unroll 5
        for (int g = 0; g < 5; ++g) group<0>(g, abcd, e, msg);
#  pragma GCC unroll 5
        for (int g = 5; g < 10; ++g) group<1>(g, abcd, e, msg);
#  pragma GCC unroll 5
        for (int g = 10; g < 15; ++g) group<2>(g, abcd, e, msg);
#  pragma GCC unroll 5
        for (int g = 15; g < 20; ++g) group<3>(g, abcd, e, msg);
        e0 = _mm_sha1nexte_epu32(e[0], eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_shuffle_epi32(abcd, 0x1B));
    h[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}
#endif

}  // namespace

Sha1::Sha1() : h_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, buffer_{} {}

void Sha1::block(const std::uint8_t* p)
{
    // The four rounds as separate loops over a rolling 16-word schedule: no branch per step,
    // which matters because every input document passes through here whole.
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t(p[4 * i]) << 24) | (std::uint32_t(p[4 * i + 1]) << 16) |
               (std::uint32_t(p[4 * i + 2]) << 8) | p[4 * i + 3];
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    auto schedule = [&w](int i) {
        if (i < 16) return w[i];
        const std::uint32_t v = rotateLeft(w[(i - 3) & 15] ^ w[(i - 8) & 15] ^ w[(i - 14) & 15] ^ w[i & 15], 1);
        w[i & 15] = v;
        return v;
    };
    auto step = [&](std::uint32_t f, std::uint32_t k, std::uint32_t wi) {
        const std::uint32_t t = rotateLeft(a, 5) + f + e + k + wi;
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = t;
    };
    for (int i = 0; i < 20; ++i) step(d ^ (b & (c ^ d)), 0x5A827999u, schedule(i));
    for (int i = 20; i < 40; ++i) step(b ^ c ^ d, 0x6ED9EBA1u, schedule(i));
    for (int i = 40; i < 60; ++i) step((b & c) | (d & (b | c)), 0x8F1BBCDCu, schedule(i));
    for (int i = 60; i < 80; ++i) step(b ^ c ^ d, 0xCA62C1D6u, schedule(i));
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
}

void Sha1::update(const void* data, std::size_t size)
{
    if (size == 0) return;  // data may then be null, which memcpy does not allow
    const auto* p = static_cast<const std::uint8_t*>(data);
    total_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min(size, sizeof buffer_ - buffered_);
        std::memcpy(buffer_ + buffered_, p, take);
        buffered_ += take;
        p += take;
        size -= take;
        if (buffered_ < sizeof buffer_) return;
        block(buffer_);
        buffered_ = 0;
    }
#ifdef FO2EPUB_SHA1_NI
    static const bool shaExtensions = cpuHasShaExtensions();
    if (shaExtensions && size >= 64) {
        blocksWithShaExtensions(h_, p, size / 64);
        p += size / 64 * 64;
        size %= 64;
    }
#endif
    for (; size >= 64; p += 64, size -= 64) block(p);
    if (size > 0) {
        std::memcpy(buffer_, p, size);
        buffered_ = size;
    }
}

std::array<std::uint8_t, 20> Sha1::finish()
{
    const std::uint64_t bits = total_ * 8;
    const std::uint8_t one = 0x80, zero = 0;
    update(&one, 1);
    while (buffered_ != 56) update(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    update(length, 8);
    std::array<std::uint8_t, 20> out{};
    for (int i = 0; i < 20; ++i) out[i] = static_cast<std::uint8_t>(h_[i / 4] >> (24 - 8 * (i % 4)));
    *this = Sha1();  // ready for a new message
    return out;
}

std::array<std::uint8_t, 20> Sha1::digest(std::string_view bytes)
{
    Sha1 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.finish();
}

std::string Sha1::hex(const std::array<std::uint8_t, 20>& digest)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string nameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name)
{
    Sha1 sha;
    sha.update(nameSpace.data(), nameSpace.size());
    sha.update(name.data(), name.size());
    std::array<std::uint8_t, 20> d = sha.finish();
    d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x50);  // version 5
    d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

}  // namespace Core
