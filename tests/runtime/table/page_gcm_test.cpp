// The vector AES-GCM against the library's: the same ciphertext and tag
// for every length a page, a header or a stray record can have, so files
// sealed on one processor open on another; a changed byte of ciphertext,
// associated data or tag is refused.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <vector>

#include "runtime/table/page_gcm.h"

namespace {
namespace gcm = rt::crypt::gcm;
using Bytes = std::vector<unsigned char>;

// The library's seal, as the file layer calls it on processors without
// the vector instructions.
bool library_seal(const Bytes& key, const Bytes& iv, const Bytes& ad, const Bytes& in, Bytes& out,
                  unsigned char tag[16]) {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int len = 0;
    out.resize(in.size());
    const bool ok =
        c && EVP_EncryptInit_ex(c, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) == 1 &&
        EVP_EncryptInit_ex(c, nullptr, nullptr, key.data(), iv.data()) == 1 &&
        (ad.empty() || EVP_EncryptUpdate(c, nullptr, &len, ad.data(), static_cast<int>(ad.size())) == 1) &&
        EVP_EncryptUpdate(c, out.data(), &len, in.data(), static_cast<int>(in.size())) == 1 &&
        EVP_EncryptFinal_ex(c, out.data() + len, &len) == 1 && EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, 16, tag) == 1;
    EVP_CIPHER_CTX_free(c);
    return ok;
}

Bytes random_bytes(std::mt19937& rng, std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<unsigned char>(rng());
    return b;
}

TEST(PageGcm, SealsAsTheLibraryDoesAndOpensOnlyWhatItSealed) {
    if (!gcm::available()) GTEST_SKIP() << "this processor has no vector AES";
    std::mt19937 rng(20261216);
    // Page payloads (4 KiB and 64 KiB pages, page 1 after its plain header),
    // the blocks' edges, and the associated data of a page and of page 1.
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 255, 256, 257, 511, 4032, 4056, 65472, 65496};
    const std::size_t ad_lengths[] = {0, 9, 33, 300};
    for (std::size_t n : lengths)
        for (std::size_t adlen : ad_lengths)
            for (std::size_t ivlen : {std::size_t{12}, std::size_t{24}}) {
                SCOPED_TRACE(testing::Message() << "length " << n << ", data " << adlen << ", nonce " << ivlen);
                const Bytes key = random_bytes(rng, 32), iv = random_bytes(rng, ivlen), ad = random_bytes(rng, adlen),
                            plain = random_bytes(rng, n);
                Bytes expected;
                unsigned char expected_tag[16];
                ASSERT_TRUE(library_seal(key, iv, ad, plain, expected, expected_tag));

                gcm::Key k;
                gcm::set_key(k, key.data());
                Bytes sealed(n);
                unsigned char tag[16];
                gcm::seal(k, iv.data(), ivlen, ad.data(), adlen, plain.data(), n, sealed.data(), tag);
                ASSERT_EQ(sealed, expected);
                ASSERT_EQ(Bytes(tag, tag + 16), Bytes(expected_tag, expected_tag + 16));

                // Opened where it lies, as the file layer opens a page.
                Bytes page = sealed;
                ASSERT_TRUE(gcm::open(k, iv.data(), ivlen, ad.data(), adlen, page.data(), n, page.data(), tag));
                ASSERT_EQ(page, plain);

                Bytes out(n);
                if (n) {
                    Bytes bad = sealed;
                    bad[rng() % n] ^= static_cast<unsigned char>(1u << (rng() % 8));
                    EXPECT_FALSE(gcm::open(k, iv.data(), ivlen, ad.data(), adlen, bad.data(), n, out.data(), tag));
                }
                if (adlen) {
                    Bytes bad = ad;
                    bad[rng() % adlen] ^= 0x80;
                    EXPECT_FALSE(gcm::open(k, iv.data(), ivlen, bad.data(), adlen, sealed.data(), n, out.data(), tag));
                }
                unsigned char bad_tag[16];
                std::copy(tag, tag + 16, bad_tag);
                bad_tag[rng() % 16] ^= 1;
                EXPECT_FALSE(gcm::open(k, iv.data(), ivlen, ad.data(), adlen, sealed.data(), n, out.data(), bad_tag));
                Bytes other_key = key;
                other_key[0] ^= 1;
                gcm::Key k2;
                gcm::set_key(k2, other_key.data());
                EXPECT_FALSE(gcm::open(k2, iv.data(), ivlen, ad.data(), adlen, sealed.data(), n, out.data(), tag));
            }
}

}  // namespace
