/*
 * Translates the narrative tool's instructions and conditions into the plainer story script, or
 * gives the reason why that cannot be done. Text is cut into tokens, a recursive-descent Parser
 * builds expression trees from them, and assignment or terms turns a tree into text of the
 * permitted form. Refusals at any depth are thrown as Unsayable and caught in the two public
 * functions, which return either a translated text or a reason. Input with nothing to say gives
 * neither.
 */
#include "tools/bookc/ExpressionTranslator.h"

#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bookc {
namespace {

// ---- tokens ----------------------------------------------------------------------------

enum class Tok { Name, Int, Float, Text, Op, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;
};

// A failure to translate; its message is the reason.
struct Unsayable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The cast matters because the cctype functions are undefined for negative char values, which
// bytes above 127 can be.
bool nameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool namePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Cuts a script into tokens, dropping blanks and comments. The operator table is searched in
// order, so the two-character operators must stay ahead of their first characters; otherwise ">="
// would be read as ">" and "=".
std::vector<Token> tokenize(const std::string& s) {
    static const char* const ops[] = {
        "++", "--", "+=", "-=", "*=", "/=", "%=", "==", "!=", "<=", ">=", "&&", "||",
        "=",  "<",  ">",  "!",  "+",  "-",  "*",  "/",  "%",  "(",  ")",  ",",  ";"};
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            if (end == std::string::npos) throw Unsayable("a comment is not closed (\"*/\" is missing)");
            i = end + 2;
        } else if (nameStart(c)) {
            size_t start = i;
            // A dot belongs to a name only when a name can start after it, so "General.Gender" is
            // one token, while "a.1" stops at the dot and is refused there.
            while (i < s.size() &&
                   (namePart(s[i]) || (s[i] == '.' && i + 1 < s.size() && nameStart(s[i + 1]))))
                ++i;
            out.push_back({Tok::Name, s.substr(start, i - start)});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            // A dot needs a digit after it to make a fraction: "2.5" is one Float, but "2." gives
            // the Int 2 and then fails on the dot.
            bool fraction =
                i + 1 < s.size() && s[i] == '.' && std::isdigit(static_cast<unsigned char>(s[i + 1]));
            if (fraction) {
                ++i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            out.push_back({fraction ? Tok::Float : Tok::Int, s.substr(start, i - start)});
        } else if (c == '"' || c == '\'') {
            size_t end = s.find(c, i + 1);
            if (end == std::string::npos) throw Unsayable("a text is not closed");
            out.push_back({Tok::Text, s.substr(i, end + 1 - i)});
            i = end + 1;
        } else {
            const char* found = nullptr;
            for (const char* op : ops)
                if (s.compare(i, std::char_traits<char>::length(op), op) == 0) {
                    found = op;
                    break;
                }
            if (!found) throw Unsayable(std::string("cannot read \"") + c + "\"");
            out.push_back({Tok::Op, found});
            i += std::char_traits<char>::length(found);
        }
    }
    // The closing End token lets the parser look at the current token without a bounds check.
    out.push_back({Tok::End, ""});
    return out;
}

// ---- expressions -----------------------------------------------------------------------

struct Node {
    enum Kind { Int, Bool, Var, Float, Text, Call, Unary, Binary } kind = Int;
    std::string text; // the literal, name, called function or operator
    long long value = 0;
    std::unique_ptr<Node> left, right; // operands; Unary uses left
};
using NodePtr = std::unique_ptr<Node>;

NodePtr leaf(Node::Kind kind, std::string text, long long value = 0) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->text = std::move(text);
    n->value = value;
    return n;
}

NodePtr binary(std::string op, NodePtr left, NodePtr right) {
    auto n = leaf(Node::Binary, std::move(op));
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
}

// Takes the digits without their sign, since the limits differ: 2147483648 passes only when
// negative. Leaving the loop beyond 2 to the power 40 keeps a long run of digits from overflowing,
// and such a value is already outside the int range, so the check below still refuses it.
long long integerValue(const std::string& digits, bool negative) {
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        if (v > 1LL << 40) break;
    }
    v = negative ? -v : v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Unsayable((negative ? "-" : "") + digits + " is outside the story script's whole numbers");
    return v;
}

// Recursive descent over the tokens, where each level calls the next tighter one: ||, &&,
// comparison, sums, products, signs and single values. The position does not move past the End
// token.
class Parser {
  public:
    explicit Parser(const std::string& script) : tokens_(tokenize(script)) {}

    const Token& peek() const { return tokens_[at_]; }
    bool isOp(const char* op) const { return peek().kind == Tok::Op && peek().text == op; }
    bool atEnd() const { return peek().kind == Tok::End; }
    // Stays on the End token instead of stepping past it, so repeated calls at the end keep
    // returning End.
    Token take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    bool accept(const char* op) {
        if (!isOp(op)) return false;
        ++at_;
        return true;
    }
    void expect(const char* op, const char* after) {
        if (!accept(op))
            throw Unsayable(std::string("expected \"") + op + "\" after " + after + ", found " +
                            shown(peek()));
    }
    static std::string shown(const Token& t) { return t.kind == Tok::End ? "the end" : "\"" + t.text + "\""; }

    NodePtr expression() {
        return logical("||", [&] { return logical("&&", [&] { return comparison(); }); });
    }

  private:
    template <class Next> NodePtr logical(const char* op, Next next) {
        NodePtr left = next();
        while (accept(op))
            left = binary(op, std::move(left), next());
        return left;
    }

    // Takes one comparison at most: in "a < b < c" the second "<" is left over for the caller to
    // refuse. A single "=" gets its own reason here, as it would otherwise be reported as a mere
    // leftover.
    NodePtr comparison() {
        NodePtr left = additive();
        for (const char* op : {"==", "!=", "<=", ">=", "<", ">"})
            if (accept(op)) return binary(op, std::move(left), additive());
        if (isOp("="))
            throw Unsayable("assigns with \"=\" where a value or a test belongs (\"==\" compares)");
        return left;
    }

    NodePtr additive() {
        NodePtr left = term();
        while (isOp("+") || isOp("-")) {
            std::string op = take().text;
            left = binary(op, std::move(left), term());
        }
        return left;
    }

    NodePtr term() {
        NodePtr left = unary();
        while (isOp("*") || isOp("/") || isOp("%")) {
            std::string op = take().text;
            left = binary(op, std::move(left), unary());
        }
        return left;
    }

    NodePtr unary() {
        // A minus directly before a whole number becomes part of the number, which makes -5 an
        // operand and admits -2147483648. Reading one token ahead is in bounds because the current
        // one is an operator, not End.
        if (isOp("-") && tokens_[at_ + 1].kind == Tok::Int) {
            take();
            std::string digits = take().text;
            return leaf(Node::Int, "-" + digits, integerValue(digits, true));
        }
        if (isOp("!") || isOp("-") || isOp("+")) {
            auto n = leaf(Node::Unary, take().text);
            n->left = unary();
            return n;
        }
        return primary();
    }

    NodePtr primary() {
        Token t = take();
        switch (t.kind) {
        case Tok::Int:
            return leaf(Node::Int, t.text, integerValue(t.text, false));
        case Tok::Float:
            return leaf(Node::Float, t.text);
        case Tok::Text:
            return leaf(Node::Text, t.text);
        case Tok::Name:
            if (t.text == "true" || t.text == "True" || t.text == "TRUE") return leaf(Node::Bool, "true", 1);
            if (t.text == "false" || t.text == "False" || t.text == "FALSE")
                return leaf(Node::Bool, "false", 0);
            // Arguments are skipped by counting parentheses, not parsed, so the call is refused by
            // its name rather than for an expression inside it.
            if (accept("(")) {
                int depth = 1;
                while (depth > 0 && !atEnd()) {
                    if (isOp("(")) ++depth;
                    if (isOp(")")) --depth;
                    take();
                }
                return leaf(Node::Call, t.text);
            }
            return leaf(Node::Var, t.text);
        case Tok::Op:
            if (t.text == "(") {
                NodePtr inner = expression();
                expect(")", "a group");
                return inner;
            }
            break;
        case Tok::End:
            throw Unsayable("ends where a value belongs");
        }
        throw Unsayable("found \"" + t.text + "\" where a value belongs");
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
};

// Why a value cannot be an operand of the story script, looking at what it is.
[[noreturn]] void cannotSay(const Node& n) {
    switch (n.kind) {
    case Node::Float:
        throw Unsayable(n.text + " is not a whole number; the story script counts in whole numbers");
    case Node::Text:
        throw Unsayable("uses the text " + n.text + "; story variables hold whole numbers and booleans only");
    case Node::Call:
        throw Unsayable("calls " + n.text + "(); the story script has no functions");
    case Node::Unary:
        if (n.text == "!") throw Unsayable("negates a value; the story script sets true or false only");
        throw Unsayable("takes \"" + n.text + "\" of a value; only numbers may carry a sign");
    case Node::Binary:
        if (n.text == "*" || n.text == "%")
            throw Unsayable(std::string(n.text == "*" ? "multiplies" : "takes a remainder") +
                            "; the story script only adds, subtracts, divides and sets");
        if (n.text == "+" || n.text == "-" || n.text == "/")
            throw Unsayable("computes \"" + n.text +
                            "\" between values; a statement changes one variable by one "
                            "number or variable");
        throw Unsayable("uses a test (\"" + n.text + "\") as a value");
    default:
        break;
    }
    throw Unsayable("cannot be said in the story script");
}

bool isOperand(const Node& n) {
    return n.kind == Node::Int || n.kind == Node::Bool || n.kind == Node::Var;
}

// ---- instructions ----------------------------------------------------------------------

std::string assignment(const std::string& target, const std::string& op, const Node& value) {
    // Plain "=" accepts a lone operand or one step on the target itself; "x = 5" passes as it is,
    // while "x = y + 2" is refused.
    if (op == "=") {
        if (isOperand(value)) return target + " = " + value.text;
        // "x = x + 2" and the like change the variable by one step.
        if (value.kind == Node::Binary && (value.text == "+" || value.text == "-" || value.text == "/")) {
            const Node& l = *value.left;
            const Node& r = *value.right;
            bool selfLeft = l.kind == Node::Var && l.text == target;
            // Only a sum may have the target on the right: "x = 2 + x" is "x += 2", but "x = 2 -
            // x" is no single step on x.
            bool selfRight = r.kind == Node::Var && r.text == target && value.text == "+";
            const Node* other = selfLeft ? &r : selfRight ? &l : nullptr;
            if (other && (other->kind == Node::Int || other->kind == Node::Var))
                return target + " " + value.text + "= " + other->text;
        }
        cannotSay(value);
    }
    if (op == "*=" || op == "%=")
        throw Unsayable(std::string(op == "*=" ? "multiplies" : "takes a remainder") +
                        "; the story script only adds, subtracts, divides and sets");
    if (value.kind == Node::Bool)
        throw Unsayable("\"" + op + "\" with true or false; booleans are only set with \"=\"");
    if (value.kind == Node::Int || value.kind == Node::Var) return target + " " + op + " " + value.text;
    cannotSay(value);
}

// Reads one statement and leaves its semicolon to translateInstruction. Increments before or after
// the name come out alike: "++x" and "x++" both give "x += 1".
std::string statement(Parser& p) {
    static const char* const keywords[] = {"Checkpoint", "Restart", "END"};
    if (p.isOp("++") || p.isOp("--")) {
        std::string op = p.take().text;
        Token name = p.take();
        if (name.kind != Tok::Name) throw Unsayable("\"" + op + "\" is not followed by a variable");
        return name.text + (op == "++" ? " += 1" : " -= 1");
    }
    Token first = p.take();
    if (first.kind != Tok::Name) throw Unsayable("a statement starts with " + Parser::shown(first));
    if (p.accept("++")) return first.text + " += 1";
    if (p.accept("--")) return first.text + " -= 1";
    for (const char* op : {"=", "+=", "-=", "/=", "*=", "%="})
        if (p.accept(op)) {
            NodePtr value = p.expression();
            return assignment(first.text, op, *value);
        }
    if (p.isOp("(")) throw Unsayable("calls " + first.text + "(); the story script has no functions");
    if (p.isOp(";") || p.atEnd()) {
        for (const char* word : keywords)
            if (first.text == word) return word;
        throw Unsayable("\"" + first.text + "\" stands alone; a statement sets or changes a variable");
    }
    throw Unsayable("\"" + first.text + "\" is followed by " + Parser::shown(p.peek()) +
                    " where \"=\", \"+=\", \"-=\" or \"/=\" belongs");
}

// ---- conditions ------------------------------------------------------------------------

struct Terms {
    std::string joiner; // "&&", "||", or "" for one comparison
    std::vector<std::string> parts;
};

// An operator other than the first five lands on the last line, so only comparison operators may
// be passed.
std::string negated(const std::string& op) {
    if (op == "==") return "!=";
    if (op == "!=") return "==";
    if (op == "<") return ">=";
    if (op == ">=") return "<";
    if (op == "<=") return ">";
    return "<="; // ">"
}

// For swapped sides, not for negation: "5 < x" means "x > 5". Equality reads the same both ways.
std::string mirrored(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
}

// Flattens a test into comparisons under one joiner. Negation is not written out but carried down
// in negate and applied to the leaves, so with b a boolean, "!(a < 3 && b)" becomes "a >= 3 || b
// == false".
Terms terms(const Node& n, bool negate, const VariableKinds& variables) {
    if (n.kind == Node::Unary && n.text == "!") return terms(*n.left, !negate, variables);
    if (n.kind == Node::Binary && (n.text == "&&" || n.text == "||")) {
        // A negated group turns over: !(a && b) is !a || !b.
        std::string joiner = (n.text == "&&") != negate ? "&&" : "||";
        Terms out{joiner, {}};
        for (const Node* side : {n.left.get(), n.right.get()}) {
            Terms t = terms(*side, negate, variables);
            // Joiners are compared after negation, so "a && !(b || c)" is accepted as three parts
            // joined by "&&". A lone comparison has no joiner and fits either.
            if (!t.joiner.empty() && t.joiner != joiner)
                throw Unsayable(
                    "mixes \"&&\" and \"||\"; the story script tests all parts or any part, not both");
            out.parts.insert(out.parts.end(), t.parts.begin(), t.parts.end());
        }
        return out;
    }
    if (n.kind == Node::Binary && (n.text == "==" || n.text == "!=" || n.text == "<" || n.text == "<=" ||
                                   n.text == ">" || n.text == ">=")) {
        const Node* l = n.left.get();
        const Node* r = n.right.get();
        for (const Node* side : {l, r})
            if (!isOperand(*side)) cannotSay(*side);
        std::string op = n.text;
        if (l->kind != Node::Var && r->kind != Node::Var)
            throw Unsayable("compares " + l->text + " with " + r->text + "; a test names a variable");
        // Puts the variable on the left. Swapping moves only the local pointers, and negation
        // comes after the mirroring: "!(5 < x)" goes by way of "x > 5" to "x <= 5".
        if (l->kind != Node::Var) {
            std::swap(l, r);
            op = mirrored(op);
        }
        return {"", {l->text + " " + (negate ? negated(op) : op) + " " + r->text}};
    }
    if (n.kind == Node::Var) {
        // A bare name needs the table because its kind decides the test: a true entry marks a
        // boolean and gives "== true", a false one gives "!= 0". Names inside comparisons are not
        // looked up.
        auto it = variables.find(n.text);
        if (it == variables.end())
            throw Unsayable("tests \"" + n.text + "\" by itself, and the book declares no such variable");
        if (it->second) return {"", {n.text + " == " + (negate ? "false" : "true")}};
        return {"", {n.text + (negate ? " == 0" : " != 0")}};
    }
    if (n.kind == Node::Bool || n.kind == Node::Int)
        throw Unsayable("tests the constant " + n.text + "; a test compares a variable");
    cannotSay(n);
}

} // namespace

// Succeeds or fails as a whole: a refused statement also discards those already translated. "a++;
// b = b - 3" gives "a += 1; b -= 3;", and an empty script gives neither text nor reason.
Translation translateInstruction(const std::string& toolScript) {
    try {
        Parser p(toolScript);
        std::string out;
        while (!p.atEnd()) {
            if (p.accept(";")) continue;
            std::string s = statement(p);
            // A semicolon is required between statements but may be missing after the last.
            if (!p.atEnd() && !p.accept(";"))
                throw Unsayable("expected \";\" after \"" + s + "\", found " + Parser::shown(p.peek()));
            out += (out.empty() ? "" : " ") + s + ";";
        }
        return {out, ""};
    } catch (const Unsayable& e) {
        return {"", e.what()};
    }
}

// Reads one expression, with stray semicolons around it ignored. A script of nothing but blanks,
// comments or semicolons gives neither text nor reason, and the missing reason tells it from a
// refusal.
Translation translateCondition(const std::string& toolScript, const VariableKinds& variables) {
    try {
        Parser p(toolScript);
        while (p.accept(";")) {
        }
        if (p.atEnd()) return {"", ""};
        NodePtr test = p.expression();
        while (p.accept(";")) {
        }
        // Catches what the expression did not use up, such as the second "<" in "a < b < c" or a
        // second test after a semicolon.
        if (!p.atEnd()) throw Unsayable("a test goes on after its end with " + Parser::shown(p.peek()));
        Terms t = terms(*test, false, variables);
        std::string out;
        for (auto& part : t.parts)
            out += (out.empty() ? "" : " " + t.joiner + " ") + part;
        return {out, ""};
    } catch (const Unsayable& e) {
        return {"", e.what()};
    }
}

} // namespace bookc
