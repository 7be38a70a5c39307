/*
 * Splits story script by plain substring searches instead of a grammar, so the order in which
 * words and operators are tried decides the result. Instructions are cut into statements, which
 * are then matched to a keyword or split at an operator. Option scripts are first stripped of
 * parts that do not count, then sorted into prices, gains and conditions. The functions share no
 * state.
 */
#include "tools/bookc/Script.h"

#include "tools/bookc/TextUtil.h"

#include <cctype>

namespace bookc {

std::vector<std::string> statements(const std::string& expression) {
    // Line breaks go before the split and leave no space behind, so a name broken over two lines
    // is joined again.
    std::string flat;
    for (char c : expression)
        if (c != '\n' && c != '\r') flat += c;
    std::vector<std::string> out;
    for (auto& piece : split(flat, ';'))
        if (!piece.empty()) out.push_back(piece);
    return out;
}

std::string statementKeyword(const std::string& s) {
    for (const char* word : {"Checkpoint", "Restart", "END", "pname"})
        if (contains(s, word)) return word;
    if (contains(s, "Actions.OpenWardrobe") && contains(s, "true")) return "Actions.OpenWardrobe";
    return "";
}

std::optional<Assignment> parseAssignment(const std::string& statement) {
    std::string s = trim(statement);
    while (!s.empty() && s.back() == ';')
        s.pop_back();
    // The bare "=" must come last because the other three contain it: "Keys -= 5" would otherwise
    // split into "Keys -" and "5".
    for (const char* op : {"-=", "+=", "/=", "="}) {
        auto at = s.find(op);
        if (at == std::string::npos) continue;
        return Assignment{trim(s.substr(0, at)), op, trim(s.substr(at + std::string(op).size()))};
    }
    return std::nullopt;
}

std::optional<Comparison> parseComparison(const std::string& part) {
    std::string s = trim(part);
    while (!s.empty() && s.back() == ';')
        s.pop_back();
    // The two-character forms come before "<" and ">"; with "<" first, "a <= 3" would get the
    // operand "= 3".
    for (const char* op : {"==", "!=", "<=", "<", ">=", ">"}) {
        auto at = s.find(op);
        if (at == std::string::npos) continue;
        return Comparison{trim(s.substr(0, at)), op, trim(s.substr(at + std::string(op).size()))};
    }
    return std::nullopt;
}

std::vector<std::string> conditionParts(const std::string& expression) {
    // Both separators become a single "|" so that one split is enough: "a && b || c" turns into "a
    // | b | c". Which separator stood where is lost.
    std::string s = expression;
    for (const char* sep : {"&&", "||"})
        for (size_t at; (at = s.find(sep)) != std::string::npos;)
            s.replace(at, 2, "|");
    std::vector<std::string> out;
    for (auto& piece : split(s, '|'))
        if (!piece.empty()) out.push_back(piece);
    return out;
}

OptionScript classifyOptionScript(const std::string& script) {
    OptionScript out;
    std::string s = script;
    // Taken out before the price test, so a script of just "Keys -= 1;" ends up empty and the
    // option stays Plain.
    for (size_t at; (at = s.find("Keys -= 1;")) != std::string::npos;)
        s.erase(at, 10);
    bool priced = contains(s, "-=") || contains(s, "+=");
    if (priced)
        for (size_t at; (at = s.find("Cards;")) != std::string::npos;)
            s.erase(at, 6);
    s = trim(s);
    // Without "t" and ";", a mark such as "t5;" leaves the number "5", which also makes the option
    // Plain.
    std::string digits;
    for (char c : s)
        if (c != 't' && c != ';') digits += c;
    if (s.empty() || contains(s, "timer;") || contains(s, "timer_5") || contains(s, "Cards;") ||
        (!digits.empty() && parseInt(digits)))
        return out;
    auto body = [&](const std::string& text) {
        std::string t = trim(text);
        while (!t.empty() && t.back() == ';')
            t.pop_back();
        return trim(t);
    };
    if (priced) {
        for (const char* op : {"-=", "+="}) {
            auto at = s.find(op);
            if (at == std::string::npos) continue;
            out.kind = std::string(op) == "-=" ? OptionScript::Price : OptionScript::Gain;
            out.currency = body(s.substr(0, at));
            out.op = op;
            out.operand = body(s.substr(at + 2));
            return out;
        }
    }
    out.compound = contains(s, "&&") || contains(s, "||");
    // With neither separator both searches give npos, and substr then keeps the whole script.
    std::string firstPart = s.substr(0, std::min(s.find("&&"), s.find("||")));
    auto cmp = parseComparison(firstPart);
    if (!cmp) {
        out.kind = OptionScript::Invalid;
        return out;
    }
    out.kind = OptionScript::Condition;
    out.currency = body(cmp->variable);
    out.op = cmp->op;
    out.operand = body(cmp->operand);
    return out;
}

} // namespace bookc
