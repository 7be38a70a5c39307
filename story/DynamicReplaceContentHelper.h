#pragma once
// The fixed statements of book content that the story engine strips or recognises.
#include <string_view>

struct DynamicReplaceContentHelper {
    // Removed from every flow expression when a chapter loads: tickets are charged elsewhere.
    static constexpr std::string_view EXPRESSION_SPEND_TICKET = "Currency.Keys -= 1;";
    // Removed from choice option scripts.
    static constexpr std::string_view EXPRESSION_SPEND_TICKET_SHORT = "Keys -= 1;";
    static constexpr std::string_view EXPRESSION_SPEND_DIAMONDS = "Currency.Premium -= 2;";
    static constexpr std::string_view EXPRESSION_SPEND_DIAMONDS_SHORT = "Premium -= 2;";
    static constexpr std::string_view DIAMONDS_FOR_NEXT_CHAPTER = "2";
    static constexpr std::string_view EMPTY_EXPRESSION = "";
};
