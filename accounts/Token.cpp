/*
 * Builds and checks a short proof of a numeric id. GenerateSecretToken draws r, writes a leading
 * digit that mixes r with the parity of the id's digits, and appends the text Body derives from
 * the id and r. Check reads r back from that digit, rebuilds the same text and compares, so both
 * sides must share every constant here.
 */
#include "accounts/Token.h"

#include <cstdint>
#include <random>

namespace {

// Shared with the servers that check the proof.
constexpr int kMinWidth = 8;
constexpr int kRotation = 3;
constexpr int kOffset = 11;
constexpr int kStep = 7;
constexpr int kModulus = 97;
constexpr char kAlphabet[] = "Q7wE3rTy9UiOp1AsDf5GhJkL2zXcV8bNm4qWeRt6YuIoP0aSdFgHjKlZxCvBnM";
constexpr int kAlphabetSize = sizeof kAlphabet - 1;

std::string IdText(int id) {
    // Widened before negating, because the lowest int has no positive int counterpart.
    int64_t magnitude = id < 0 ? -static_cast<int64_t>(id) : id;
    std::string digits = std::to_string(magnitude);
    // Padding excludes the sign: 42 gives "00000042" and -42 gives "-00000042", nine characters.
    if (digits.size() < kMinWidth) digits.insert(0, kMinWidth - digits.size(), '0');
    return id < 0 ? "-" + digits : digits;
}

int IdBit(int id) {
    int sum = 0;
    for (char c : IdText(id))
        if (c >= '0' && c <= '9') sum += c - '0';
    return sum & 1;
}

// The characters after the leading digit, for the random part r (0..4).
std::string Body(int id, int r) {
    const std::string text = IdText(id);
    int64_t magnitude = id < 0 ? -static_cast<int64_t>(id) : id;
    const int idMix = static_cast<int>(magnitude % kModulus);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Rotate which digit feeds position i, so equal digits do not give equal letters.
        const char c = text[(i + kRotation) % text.size()];
        // The minus sign takes 10, the first value no digit uses.
        const int value = c == '-' ? 10 : c - '0';
        out += kAlphabet[(value + kOffset + static_cast<int>(i) * kStep + idMix + r * 13) % kAlphabetSize];
    }
    return out;
}

} // namespace

std::string Token::GenerateSecretToken(int id) {
    thread_local std::mt19937 random{std::random_device{}()};
    // r stays within 0..4 so that r * 2 plus the parity bit is one digit, at most 9. For id 42 the
    // digit sum is 6, parity 0; r = 2 gives 4, and Check recovers 4 / 2 = 2.
    const int r = std::uniform_int_distribution<int>(0, 4)(random);
    return std::to_string(r * 2 + IdBit(id)) + Body(id, r);
}

bool Token::Check(int id, const std::string& token) {
    if (token.empty() || token[0] < '0' || token[0] > '9') return false;
    const int lead = token[0] - '0';
    if (lead % 2 != IdBit(id)) return false;
    return token.substr(1) == Body(id, lead / 2);
}
