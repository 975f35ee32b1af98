// Players' passwords: the stored hash form and the password match.
//
// Stored text form: "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and
// digest in standard base64: PBKDF2-HMAC-SHA-256 over a 16-byte random salt,
// a 32-byte digest. The empty text means "no password". Any other stored text
// (from an older file) is the password itself; it is hashed at that player's
// next save. Passwords are never logged or shown.
#pragma once

#include <string>
#include <string_view>

namespace cad::startup {

inline constexpr int kDefaultPasswordIterations = 600000;

// The cost of new hashes. Tests lower it; the game keeps the default.
int passwordIterations();
void setPasswordIterations(int iterations);  // clamped to at least 1

// A new hash form with a freshly drawn salt. Throws std::runtime_error when
// the system's random source or the hash fails.
std::string hashPassword(std::string_view password);
std::string hashPassword(std::string_view password, int iterations);

// True when `stored` is a well-formed hash form.
bool isHashForm(std::string_view stored);

// The password match: an empty stored value matches only an empty typed text;
// a hash form matches when the typed text gives the same digest with its salt
// and cost; any other stored value matches only the identical text.
bool passwordMatches(std::string_view typed, std::string_view stored);

// What a record save writes for the password box's text: "" and hash forms
// unchanged, anything else replaced by its hash form.
std::string passwordForSave(std::string_view text);

}  // namespace cad::startup
