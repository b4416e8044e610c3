#include "runtime/table/page_gcm.h"

#include <cpuid.h>

#include <atomic>
#include <cstring>
#include <sodium.h>

// Every function that uses the vector instructions is compiled for them
// alone; only `available()` decides whether they run.
#define GCM_TARGET __attribute__((target("avx2,aes,pclmul,vaes,vpclmulqdq")))

namespace rt::crypt::gcm {
namespace {

// Blocks are hashed with their bytes reversed, so that the field's bit
// order becomes the processor's.
GCM_TARGET inline __m128i rev(__m128i x) {
    return _mm_shuffle_epi8(x, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}
GCM_TARGET inline __m256i rev(__m256i x) {
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3,
                                                  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

// Products are summed unreduced, in low, middle and high terms, and
// reduced once for up to 16 blocks.
GCM_TARGET inline void mul_add(__m256i a, __m256i b, __m256i& lo, __m256i& mid, __m256i& hi) {
    lo = _mm256_xor_si256(lo, _mm256_clmulepi64_epi128(a, b, 0x00));
    mid = _mm256_xor_si256(
        mid, _mm256_xor_si256(_mm256_clmulepi64_epi128(a, b, 0x10), _mm256_clmulepi64_epi128(a, b, 0x01)));
    hi = _mm256_xor_si256(hi, _mm256_clmulepi64_epi128(a, b, 0x11));
}
GCM_TARGET inline void mul_add(__m128i a, __m128i b, __m128i& lo, __m128i& mid, __m128i& hi) {
    lo = _mm_xor_si128(lo, _mm_clmulepi64_si128(a, b, 0x00));
    mid = _mm_xor_si128(mid, _mm_xor_si128(_mm_clmulepi64_si128(a, b, 0x10), _mm_clmulepi64_si128(a, b, 0x01)));
    hi = _mm_xor_si128(hi, _mm_clmulepi64_si128(a, b, 0x11));
}
GCM_TARGET inline __m128i lanes(__m256i x) {
    return _mm_xor_si128(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
}

// The 256-bit product shifted one bit into the reflected order and reduced
// modulo x^128 + x^7 + x^2 + x + 1.
GCM_TARGET inline __m128i reduce(__m128i lo, __m128i mid, __m128i hi) {
    __m128i t3 = _mm_xor_si128(lo, _mm_slli_si128(mid, 8));
    __m128i t6 = _mm_xor_si128(hi, _mm_srli_si128(mid, 8));
    __m128i t7 = _mm_srli_epi32(t3, 31), t8 = _mm_srli_epi32(t6, 31);
    t3 = _mm_slli_epi32(t3, 1);
    t6 = _mm_slli_epi32(t6, 1);
    const __m128i t9 = _mm_srli_si128(t7, 12);
    t3 = _mm_or_si128(t3, _mm_slli_si128(t7, 4));
    t6 = _mm_or_si128(_mm_or_si128(t6, _mm_slli_si128(t8, 4)), t9);
    t7 = _mm_xor_si128(_mm_xor_si128(_mm_slli_epi32(t3, 31), _mm_slli_epi32(t3, 30)), _mm_slli_epi32(t3, 25));
    t8 = _mm_srli_si128(t7, 4);
    t3 = _mm_xor_si128(t3, _mm_slli_si128(t7, 12));
    __m128i t2 = _mm_xor_si128(_mm_xor_si128(_mm_srli_epi32(t3, 1), _mm_srli_epi32(t3, 2)), _mm_srli_epi32(t3, 7));
    t3 = _mm_xor_si128(t3, _mm_xor_si128(t2, t8));
    return _mm_xor_si128(t6, t3);
}

GCM_TARGET inline __m128i mul(__m128i a, __m128i b) {
    __m128i lo = _mm_setzero_si128(), mid = lo, hi = lo;
    mul_add(a, b, lo, mid, hi);
    return reduce(lo, mid, hi);
}

GCM_TARGET inline __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
GCM_TARGET inline __m256i load2(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

// Hashes 16 whole blocks into y.
GCM_TARGET inline __m128i hash16(const Key& k, __m128i y, const unsigned char* p) {
    __m256i lo = _mm256_setzero_si256(), mid = lo, hi = lo;
    mul_add(_mm256_xor_si256(rev(load2(p)), _mm256_zextsi128_si256(y)), load2(k.h), lo, mid, hi);
    for (int j = 1; j < 8; ++j) mul_add(rev(load2(p + 32 * j)), load2(k.h + 2 * j), lo, mid, hi);
    return reduce(lanes(lo), lanes(mid), lanes(hi));
}

// Hashes n bytes into y, the last block padded with zeros. A last stretch
// of m < 16 blocks goes at the end of 16, after zero blocks, which add
// nothing, with y taken into its first block: each block then meets the
// power of H that brings it to the end, in one pass of 16.
GCM_TARGET __m128i hash(const Key& k, __m128i y, const unsigned char* p, std::size_t n) {
    for (; n >= 256; p += 256, n -= 256) y = hash16(k, y, p);
    if (!n) return y;
    alignas(32) unsigned char b[256] = {};
    const std::size_t m = (n + 15) / 16, at = 16 * (16 - m);
    std::memcpy(b + at, p, n);
    const __m128i first = _mm_xor_si128(load(b + at), rev(y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + at), first);
    return hash16(k, _mm_setzero_si128(), b);
}

GCM_TARGET inline __m128i encrypt_block(const Key& k, __m128i b) {
    b = _mm_xor_si128(b, k.rk[0]);
    for (int r = 1; r < 14; ++r) b = _mm_aesenc_si128(b, k.rk[r]);
    return _mm_aesenclast_si128(b, k.rk[14]);
}

// The counter block: its last four bytes, big-endian, are the low lane
// of the reversed block, where adding is the increment modulo 2^32.
struct Counter {
    __m256i next;  // the reversed blocks of the next two counters
};

GCM_TARGET inline __m256i round_key(const Key& k, int r) { return _mm256_broadcastsi128_si256(k.rk[r]); }

// XORs 16 blocks of key stream into out: eight registers of two blocks,
// named, so that they stay in registers through the rounds.
GCM_TARGET inline void crypt16(const Key& k, Counter& c, const unsigned char* in, unsigned char* out) {
    const __m256i two = _mm256_set_epi32(0, 0, 0, 2, 0, 0, 0, 2);
    __m256i b0, b1, b2, b3, b4, b5, b6, b7;
#define GCM_EACH(f) f(b0, 0) f(b1, 1) f(b2, 2) f(b3, 3) f(b4, 4) f(b5, 5) f(b6, 6) f(b7, 7)
#define GCM_START(b, i)                                                                                            \
    b = _mm256_xor_si256(rev(c.next), k0);                                                                         \
    c.next = _mm256_add_epi32(c.next, two);
#define GCM_ROUND(b, i) b = _mm256_aesenc_epi128(b, kr);
#define GCM_LAST(b, i)                                                                                             \
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i),                                                 \
                        _mm256_xor_si256(_mm256_aesenclast_epi128(b, kl), load2(in + 32 * i)));
    const __m256i k0 = round_key(k, 0);
    GCM_EACH(GCM_START)
    for (int r = 1; r < 14; ++r) {
        const __m256i kr = round_key(k, r);
        GCM_EACH(GCM_ROUND)
    }
    const __m256i kl = round_key(k, 14);
    GCM_EACH(GCM_LAST)
#undef GCM_LAST
#undef GCM_ROUND
#undef GCM_START
#undef GCM_EACH
}

// XORs the key stream into fewer than 256 bytes, through a whole stretch.
GCM_TARGET void crypt_tail(const Key& k, Counter& c, const unsigned char* in, std::size_t n, unsigned char* out) {
    alignas(32) unsigned char b[256] = {};
    std::memcpy(b, in, n);
    crypt16(k, c, b, b);
    std::memcpy(out, b, n);
    sodium_memzero(b, sizeof b);
}

GCM_TARGET __m128i first_counter(const Key& k, const unsigned char* iv, std::size_t ivlen) {
    if (ivlen == 12) {
        unsigned char b[16] = {};
        std::memcpy(b, iv, 12);
        b[15] = 1;
        return load(b);
    }
    const __m128i y = hash(k, _mm_setzero_si128(), iv, ivlen);
    return rev(mul(_mm_xor_si128(y, _mm_set_epi64x(0, static_cast<long long>(ivlen * 8))), k.h[15]));
}

// Encrypts (seal) or decrypts in to out and gives the tag. The hash reads
// the ciphertext of each stretch before a decryption in place overwrites
// it, and the stretch is still in the first-level cache when the other
// pass reads it.
template <bool Seal>
GCM_TARGET void run(const Key& k, const unsigned char* iv, std::size_t ivlen, const unsigned char* ad,
                    std::size_t adlen, const unsigned char* in, std::size_t n, unsigned char* out,
                    unsigned char tag[16]) {
    const __m128i j0 = first_counter(k, iv, ivlen);
    const __m128i r = rev(j0);
    Counter c{_mm256_add_epi32(_mm256_set_m128i(r, r), _mm256_set_epi32(0, 0, 0, 2, 0, 0, 0, 1))};
    __m128i y = hash(k, _mm_setzero_si128(), ad, adlen);
    const std::size_t total = n;
    for (; n >= 256; in += 256, out += 256, n -= 256) {
        if (!Seal) y = hash16(k, y, in);
        crypt16(k, c, in, out);
        if (Seal) y = hash16(k, y, out);
    }
    if (n) {
        if (!Seal) y = hash(k, y, in, n);
        crypt_tail(k, c, in, n, out);
        if (Seal) y = hash(k, y, out, n);
    }
    const __m128i lengths = _mm_set_epi64x(static_cast<long long>(adlen * 8), static_cast<long long>(total * 8));
    y = mul(_mm_xor_si128(y, lengths), k.h[15]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tag), _mm_xor_si128(rev(y), encrypt_block(k, j0)));
}

// The instruction takes its round constant as an immediate.
GCM_TARGET inline __m128i assist(__m128i key, int rcon) {
    switch (rcon) {
    case 0x01: return _mm_aeskeygenassist_si128(key, 0x01);
    case 0x02: return _mm_aeskeygenassist_si128(key, 0x02);
    case 0x04: return _mm_aeskeygenassist_si128(key, 0x04);
    case 0x08: return _mm_aeskeygenassist_si128(key, 0x08);
    case 0x10: return _mm_aeskeygenassist_si128(key, 0x10);
    case 0x20: return _mm_aeskeygenassist_si128(key, 0x20);
    case 0x40: return _mm_aeskeygenassist_si128(key, 0x40);
    default: return _mm_aeskeygenassist_si128(key, 0x00);
    }
}

GCM_TARGET inline __m128i expand(__m128i key, __m128i assist) {
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    return _mm_xor_si128(key, assist);
}

std::atomic<bool> library_only{false};

}  // namespace

bool available() {
    static const bool has = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        const bool aes = c & bit_AES, clmul = c & bit_PCLMUL, avx = c & bit_AVX, xsave = c & bit_OSXSAVE;
        if (!(aes && clmul && avx && xsave)) return false;
        // The system must keep the vector registers across switches.
        unsigned lo, hi;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        if ((lo & 6) != 6) return false;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return (b & bit_AVX2) && (c & bit_VAES) && (c & bit_VPCLMULQDQ);
    }();
    return has && !library_only.load(std::memory_order_relaxed);
}

void use_library(bool on) { library_only = on; }

GCM_TARGET void set_key(Key& k, const unsigned char key[32]) {
    k.rk[0] = load(key);
    k.rk[1] = load(key + 16);
    // The key schedule: the even round keys take the round constants.
    static constexpr int rcon[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    for (int i = 2; i < 15; ++i) {
        const __m128i a = i % 2 == 0 ? _mm_shuffle_epi32(assist(k.rk[i - 1], rcon[i / 2 - 1]), 0xff)
                                     : _mm_shuffle_epi32(assist(k.rk[i - 1], 0), 0xaa);
        k.rk[i] = expand(k.rk[i - 2], a);
    }
    k.h[15] = rev(encrypt_block(k, _mm_setzero_si128()));
    for (int i = 14; i >= 0; --i) k.h[i] = mul(k.h[i + 1], k.h[15]);
}

void seal(const Key& k, const unsigned char* iv, std::size_t ivlen, const unsigned char* ad, std::size_t adlen,
          const unsigned char* in, std::size_t n, unsigned char* out, unsigned char tag[16]) {
    run<true>(k, iv, ivlen, ad, adlen, in, n, out, tag);
}

bool open(const Key& k, const unsigned char* iv, std::size_t ivlen, const unsigned char* ad, std::size_t adlen,
          const unsigned char* in, std::size_t n, unsigned char* out, const unsigned char tag[16]) {
    unsigned char mine[16];
    run<false>(k, iv, ivlen, ad, adlen, in, n, out, mine);
    const bool same = sodium_memcmp(mine, tag, 16) == 0;
    sodium_memzero(mine, sizeof mine);
    return same;
}

}  // namespace rt::crypt::gcm
