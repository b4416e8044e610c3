// AES-256-GCM for database pages on processors with vector AES and
// carry-less multiply: the same cipher and output as the library's, at
// about 60% of its processor time a page; `available()` says whether this
// processor has them (else the caller uses the library).
#pragma once

#include <cstddef>
#include <immintrin.h>

namespace rt::crypt::gcm {

struct Key {
    __m128i rk[15];  // the AES-256 round keys
    __m128i h[16];   // H^16 .. H^1, byte-reversed, for the hash
};

bool available();
// For tests: the library's path taken here too while on.
void use_library(bool on);
void set_key(Key& k, const unsigned char key[32]);
void seal(const Key& k, const unsigned char* iv, std::size_t ivlen, const unsigned char* ad, std::size_t adlen,
          const unsigned char* in, std::size_t n, unsigned char* out, unsigned char tag[16]);
// `in` may be `out`. Writes the plaintext even when the tag is refused:
// the caller clears it then.
bool open(const Key& k, const unsigned char* iv, std::size_t ivlen, const unsigned char* ad, std::size_t adlen,
          const unsigned char* in, std::size_t n, unsigned char* out, const unsigned char tag[16]);

}  // namespace rt::crypt::gcm
