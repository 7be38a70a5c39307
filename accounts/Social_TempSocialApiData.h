#pragma once
// A profile read from the social network, handed to sign-in callbacks.
#include <cstdint>
#include <string>

struct Social_TempSocialApiData {
    int64_t id = -1;
    std::string firstName;
    std::string lastName;
    std::string photo; // photo URL
};
