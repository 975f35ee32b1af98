/*
 * Makes and checks stored password forms. hashPassword draws a 16-byte salt, runs
 * PBKDF2-HMAC-SHA-256 through derive, and joins marker, cost, salt and digest with '$'. parse
 * splits such a text back and checks each part. passwordMatches either recomputes the digest with
 * the parsed salt and cost or, for a text that does not parse, compares it with the typed text.
 * The process-wide cost g_iterations applies only to new hashes; a stored form carries its own.
 */
#include "PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>

#include <atomic>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace cad::startup {

namespace {

constexpr std::string_view kMarker = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A stored cost above this is not a form we wrote; refusing it also keeps a
// doctored file from freezing a login (the check runs on the screens' thread)
// for more than about a second.
constexpr long kMaxIterations = 4'000'000;

// Atomic, so the cost can be read and set from any thread without a lock.
std::atomic<int> g_iterations{kDefaultPasswordIterations};

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

bool decodeBase64(std::string_view text, QByteArray& out)
{
    if (text.empty())
        return false;
    auto result = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    // Only the canonical encoding counts, so one digest has one text.
    if (result.decoded.toBase64() != QByteArray(text.data(), static_cast<qsizetype>(text.size())))
        return false;
    out = result.decoded;
    return true;
}

bool parse(std::string_view stored, Parsed& p)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = stored.find('$', start);
        // npos passed as the length takes the rest of the text, so "a$b" gives two parts and a
        // text with no '$' gives one.
        parts.push_back(stored.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != kMarker)
        return false;
    const std::string_view iter = parts[1];
    // At most 9 digits and no leading zero keep one cost to one text and the value well within
    // long before the range test: "0600000" and "" are refused.
    if (iter.empty() || iter.size() > 9 || iter[0] == '0')
        return false;
    long n = 0;
    auto [ptr, ec] = std::from_chars(iter.data(), iter.data() + iter.size(), n);
    if (ec != std::errc() || ptr != iter.data() + iter.size() || n < 1 || n > kMaxIterations)
        return false;
    p.iterations = static_cast<int>(n);
    // A salt of 16 bytes or more is accepted, so longer salts parse too; the digest must be
    // exactly 32 bytes because passwordMatches compares that many.
    if (!decodeBase64(parts[2], p.salt) || p.salt.size() < kSaltBytes)
        return false;
    if (!decodeBase64(parts[3], p.digest) || p.digest.size() != kDigestBytes)
        return false;
    return true;
}

QByteArray derive(std::string_view password, const QByteArray& salt, int iterations)
{
    QByteArray digest(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kDigestBytes,
                          reinterpret_cast<unsigned char*>(digest.data())) != 1)
        throw std::runtime_error("The password hash could not be computed");
    return digest;
}

bool sameBytes(const void* a, const void* b, std::size_t n)
{
    // CRYPTO_memcmp does not stop at the first differing byte, so the time taken does not show how
    // much of the digest matched.
    return CRYPTO_memcmp(a, b, n) == 0;
}

}  // namespace

int passwordIterations() { return g_iterations.load(); }

void setPasswordIterations(int iterations) { g_iterations.store(iterations < 1 ? 1 : iterations); }

std::string hashPassword(std::string_view password) { return hashPassword(password, passwordIterations()); }

std::string hashPassword(std::string_view password, int iterations)
{
    if (iterations < 1 || iterations > kMaxIterations)
        throw std::invalid_argument("The password hash cost is out of range");
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("No random salt could be drawn for the password");
    const QByteArray digest = derive(password, salt, iterations);
    std::string out(kMarker);
    out += '$';
    out += std::to_string(iterations);
    out += '$';
    out += salt.toBase64().toStdString();
    out += '$';
    out += digest.toBase64().toStdString();
    return out;
}

bool isHashForm(std::string_view stored)
{
    Parsed p;
    return parse(stored, p);
}

bool passwordMatches(std::string_view typed, std::string_view stored)
{
    if (stored.empty())
        return typed.empty();
    Parsed p;
    if (parse(stored, p)) {
        const QByteArray digest = derive(typed, p.salt, p.iterations);
        // The typed text goes through the stored form's own salt and cost, for example 600000
        // rounds for a form written with the default.
        return sameBytes(digest.constData(), p.digest.constData(), kDigestBytes);
    }
    // A password kept as it was typed, from a file written before hashing.
    if (typed.size() != stored.size())
        return false;
    return sameBytes(typed.data(), stored.data(), typed.size());
}

std::string passwordForSave(std::string_view text)
{
    // Hash forms are kept as they are, so saving a record again does not hash the hash, and an
    // empty text stays "no password".
    if (text.empty() || isHashForm(text))
        return std::string(text);
    return hashPassword(text);
}

}  // namespace cad::startup
