#pragma once
// The "open_token" proof sent beside a numeric id with referral and chat requests. The
// server recomputes it from the id; the constants behind it are shared with the servers
// (the backend stand-in links this file).
#include <string>

class Token {
  public:
    // One digit mixing a random part with a bit of the id, then one letter or digit per
    // character of the id's zero-padded decimal text. Two calls usually differ.
    std::string GenerateSecretToken(int id);

    // The server side: does `token` prove `id`?
    static bool Check(int id, const std::string& token);
};
