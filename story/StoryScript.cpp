/*
 * Runs the script text of the story: instructions that change variables or trigger effects, and
 * conditions tested against variables. An instruction is cut into statements, which are classified
 * and parsed up front, and the shared list is cached by text and, for objects of a flow table, by
 * place. RunInstruction walks the list in order and reports to IStoryScriptEffects, stopping early
 * at the end of the book or at a wardrobe. CheckConditionExpression uses no cache and works on the
 * text directly.
 */
#include "story/StoryScript.h"

#include "engine/base/Log.h"
#include "engine/base/TextHash.h"
#include "story/AJFlowPlayer.h"
#include "story/FlowTable.h"
#include "story/ScriptText.h"

#include <memory>
#include <unordered_map>

using storytext::contains;

std::vector<std::string> SplitInstructionExpression(std::string_view expression) {
    // Line breaks vanish without leaving a space, so a statement spread over several lines is
    // joined into one.
    std::string flat = storytext::removeChars(expression, "\r\n");
    std::vector<std::string> statements;
    size_t start = 0;
    // In "a=1;;b=2" the pieces are "a=1", an empty one that is dropped, and "b=2"; start then
    // becomes 9, past the size of 8, and the loop ends.
    while (start <= flat.size()) {
        size_t end = flat.find(';', start);
        if (end == std::string::npos) end = flat.size();
        std::string piece = storytext::trim(std::string_view(flat).substr(start, end - start));
        if (!piece.empty()) statements.push_back(std::move(piece));
        start = end + 1;
    }
    return statements;
}

// The tests look for substrings anywhere in the statement and the first hit wins, so their order
// matters: a statement holding both "Checkpoint" and "END" is a checkpoint.
EStatementKind ClassifyStatement(std::string_view statement) {
    if (contains(statement, "Checkpoint")) return EStatementKind::Checkpoint;
    if (contains(statement, "Restart")) return EStatementKind::Restart;
    if (contains(statement, "END")) return EStatementKind::EndOfBook;
    if (contains(statement, "pname")) return EStatementKind::PlayerName;
    if (contains(statement, "Actions.OpenWardrobe") && contains(statement, "true"))
        return EStatementKind::Wardrobe;
    return EStatementKind::Assignment;
}

// No value means the music stays as it is, while Silence is a change in itself. "Music.Battle =
// true" gives Battle, and the same with false gives Silence.
std::optional<EMusicType> MusicChangeOf(std::string_view statement) {
    if (!contains(statement, "Music")) return std::nullopt;
    if (contains(statement, "Silence") || contains(statement, "false")) return EMusicType::Silence;
    if (!contains(statement, "true")) return std::nullopt;
    if (contains(statement, "Adventure")) return EMusicType::Adventure;
    if (contains(statement, "Battle")) return EMusicType::Battle;
    if (contains(statement, "Drama")) return EMusicType::Drama;
    if (contains(statement, "Fear")) return EMusicType::Fear;
    if (contains(statement, "Romance")) return EMusicType::Romantic;
    return EMusicType::Silence;
}

namespace {

void showEffect(const AInstruction& instruction, IStoryScriptEffects& effects) {
    const std::string& name = instruction.Variable;
    if (contains(name, "Currency") && !contains(name, "HideCurrency") &&
        instruction.ActionType != DInstuctionAction::Equal) {
        // Widened before negating: the negative of -2147483648 is 2147483648, which fits 64 bits
        // and is then clamped to 2147483647.
        const int64_t delta = instruction.ActionType == DInstuctionAction::Minus ? -int64_t(instruction.Value)
                                                                                 : instruction.Value;
        effects.OnCurrencyChanged(name, ClampToInt32(delta));
    } else if (contains(name, "Remember")) {
        effects.OnRemember();
    } else if (contains(name, "Cards")) {
        effects.OnCard(name);
    } else if (contains(name, "Location.loc")) {
        effects.OnLocation(instruction.Value);
    }
}

} // namespace

ScriptStatements StatementsOf(std::string_view expression) {
    // Looked up by the expression's own text, so a hit copies nothing.
    thread_local std::unordered_map<std::string, ScriptStatements, engine::TextHash, std::equal_to<>> cache;
    auto it = cache.find(expression);
    if (it != cache.end()) return it->second;
    std::string key(expression);
    // Dropping everything bounds the cache; lists still in use survive through their shared
    // pointers.
    if (cache.size() >= 8192) cache.clear();
    auto statements = std::make_shared<std::vector<ScriptStatement>>();
    for (std::string& text : SplitInstructionExpression(expression)) {
        const EStatementKind kind = ClassifyStatement(text);
        auto music = MusicChangeOf(text);
        std::optional<AInstructionText> assignment;
        // Only the text is parsed here. The player's variables enter at each run in
        // RunInstruction, so the cached list does not depend on them.
        if (kind == EStatementKind::Assignment) assignment.emplace(text);
        statements->push_back({std::move(text), kind, music, std::move(assignment)});
    }
    return cache.emplace(std::move(key), std::move(statements)).first->second;
}

ScriptStatements StatementsByPlace::Of(const FlowTable& table, uint32_t place, const AJObj& object) {
    // The place counts only if the table holds this very object there; otherwise the lookup goes
    // by text.
    if (place >= table.size() || table.at(place).get() != &object) return StatementsOf(object.Properties.Expression);
    if (kept_.size() != table.size()) kept_.assign(table.size(), nullptr);
    ScriptStatements& kept = kept_[place];
    if (!kept) kept = StatementsOf(object.Properties.Expression);
    return kept;
}

EInstructionOutcome RunInstruction(AJFlowPlayer& player, std::string_view expression,
                                   IStoryScriptEffects& effects) {
    return RunInstruction(player, StatementsOf(expression), effects);
}

EInstructionOutcome RunInstruction(AJFlowPlayer& player, ScriptStatements statements,
                                   IStoryScriptEffects& effects) {
    // Held for the run: an effect may run another instruction, which may refill the caches.
    for (const ScriptStatement& s : *statements) {
        const std::string& statement = s.text;
        switch (s.kind) {
        case EStatementKind::Checkpoint:
            effects.OnCheckpoint();
            continue;
        case EStatementKind::Restart:
            engine::log::info("_raw_script == Restart;");
            effects.OnRestart();
            continue;
        case EStatementKind::EndOfBook:
            effects.OnEndOfBook();
            return EInstructionOutcome::EndOfBook;
        case EStatementKind::PlayerName:
            continue;
        case EStatementKind::Wardrobe:
            engine::log::info("NextChoiceIsWardrobe = true;");
            effects.OnOpenWardrobe();
            // The rest of the list is left unrun: in "Actions.OpenWardrobe = true; x = 1" the
            // assignment to x does not happen.
            return EInstructionOutcome::OpenedWardrobe;
        case EStatementKind::Assignment:
            break;
        }
        AInstruction instruction(*s.assignment, statement, player.GetBookVariables(), effects.GetInstructionPricing());
        if (instruction.BadParse) {
            engine::log::error("FAIL DURING PARSING INSTRUCTION " + statement);
        } else {
            // A skipped instruction counts as applied: its effect is still shown, but the short
            // circuit keeps ApplyInstruction from running.
            bool applied = effects.SkipInstruction(instruction) || player.ApplyInstruction(instruction);
            if (applied) showEffect(instruction, effects);
        }
        // The music change was read from the statement's text, so it is reported even when the
        // assignment failed to parse or to apply.
        if (s.music) effects.OnMusic(*s.music);
    }
    return EInstructionOutcome::Finished;
}

bool CheckConditionExpression(std::string_view expression, const StoryVariables& variables) {
    engine::log::info("condFragment " + std::string(expression));
    // One "||" anywhere makes every piece an alternative; without it all pieces must hold. The
    // result therefore starts as false or true respectively, and an empty expression is true.
    bool anyOf = contains(expression, "||");
    // Both operators become a single "|" to split on, so "a && b" turns into "a | b" and yields
    // the pieces "a " and " b".
    std::string joined = storytext::replaceAll(storytext::replaceAll(expression, "&&", "|"), "||", "|");
    bool result = !anyOf;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        std::string piece = joined.substr(start, end - start);
        start = end + 1;
        if (storytext::trim(piece).empty()) continue;
        engine::log::info("entry " + piece);
        ACondition condition(piece, variables);
        if (condition.BadParse) {
            engine::log::error("ERROR DURING PARSE CONDITION");
            continue;
        }
        bool part =
            CheckArticyCondition(variables, condition.Variable, condition.Value, condition.CompareType);
        engine::log::info(std::string("_eresult ") + (part ? "True" : "False"));
        if (anyOf && part) result = true;
        if (!anyOf && !part) result = false;
    }
    engine::log::info(std::string("_result ") + (result ? "True" : "False"));
    return result;
}
