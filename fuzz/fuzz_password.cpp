// The stored password form (the player table's password field): any stored
// text is a hash form or not, matches or not, and a save of any typed text
// stores a form the same text matches.
#include "startup/PasswordHash.h"

#include <charconv>
#include <cstdlib>
#include <string>

using namespace cad::startup;

namespace {

// The cost a stored text asks for, when it has the shape of a hash form.
long askedCost(std::string_view stored)
{
    const size_t a = stored.find('$');
    const size_t b = a == std::string_view::npos ? a : stored.find('$', a + 1);
    if (b == std::string_view::npos)
        return 0;
    long n = 0;
    std::from_chars(stored.data() + a + 1, stored.data() + b, n);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setPasswordIterations(2);  // new hashes cheap; the forms read are what matter
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool hashForm = isHashForm(text);
    // A real cost (up to a few million rounds) is the point of the form, not
    // of the reader: such inputs are parsed, not matched.
    if (!hashForm || askedCost(text) <= 5000) {
        (void)passwordMatches("secret", text);
        if (!hashForm && !text.empty() && !passwordMatches(text, text))
            std::abort();  // an old plain password matches itself
    }
    const std::string saved = passwordForSave(text);
    if (text.empty() ? !saved.empty() : !isHashForm(saved))
        std::abort();
    if (!hashForm && !text.empty() && !passwordMatches(text, saved))
        std::abort();
    return 0;
}
