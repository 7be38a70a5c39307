#pragma once
// The story script of instruction and condition objects: splitting an expression into
// statements, telling keyword statements from assignments, running an instruction object
// against the flow player and evaluating a condition object.
#include "story/AInstruction.h"
#include "story/EMusicType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AJFlowPlayer;
class FlowTable;
struct AJObj;

enum class EStatementKind { Checkpoint, Restart, EndOfBook, PlayerName, Wardrobe, Assignment };

// Line breaks removed, split at ";", each piece trimmed, empty pieces dropped.
std::vector<std::string> SplitInstructionExpression(std::string_view expression);
// The first keyword the statement contains decides (case-sensitive substring tests).
EStatementKind ClassifyStatement(std::string_view statement);
// The music a statement containing "Music" switches to; none when it changes nothing.
std::optional<EMusicType> MusicChangeOf(std::string_view statement);

// What the reading session does in reaction to an instruction object's statements.
class IStoryScriptEffects {
  public:
    virtual ~IStoryScriptEffects() = default;
    virtual void OnCheckpoint() {}
    virtual void OnRestart() {}
    virtual void OnEndOfBook() {}
    virtual void OnOpenWardrobe() {}
    // The premium price parsing depends on the last choice taken.
    virtual InstructionPricing GetInstructionPricing() const { return {}; }
    // True when a parsed statement is not to be applied (an already paid premium choice);
    // its visible effect still shows.
    virtual bool SkipInstruction(const AInstruction&) { return false; }
    // A currency variable changed by "-=", "+=" or "/="; delta is what the plate shows.
    virtual void OnCurrencyChanged(const std::string& /*variable*/, int /*delta*/) {}
    virtual void OnRemember() {}
    virtual void OnCard(const std::string& /*variable*/) {}
    virtual void OnLocation(int /*locationId*/) {}
    virtual void OnMusic(EMusicType) {}
};

enum class EInstructionOutcome {
    Finished,       // every statement ran; the session saves and moves on
    EndOfBook,      // "END": later statements skipped, nothing saved, the flow stays
    OpenedWardrobe, // the successors form a wardrobe; later statements skipped
};

// One statement of an expression, classified, and split once when it is an assignment.
struct ScriptStatement {
    std::string text;
    EStatementKind kind;
    std::optional<EMusicType> music;
    std::optional<AInstructionText> assignment;
};
using ScriptStatements = std::shared_ptr<const std::vector<ScriptStatement>>;

// The statements of an expression. Splitting and classifying depend on the text alone, and
// a walk meets the same expressions again and again: they are kept per text (bounded).
ScriptStatements StatementsOf(std::string_view expression);

// The statements of the instruction objects of one flow table, kept by place with the table:
// every reading of the chapter runs the same instructions again and again, and a place needs
// no hashing of the text. An object not at its own place is looked up by its text.
class StatementsByPlace {
  public:
    ScriptStatements Of(const FlowTable& table, uint32_t place, const AJObj& object);

  private:
    std::vector<ScriptStatements> kept_; // by place; null until split
};

// Runs an instruction object's expression statement by statement.
EInstructionOutcome RunInstruction(AJFlowPlayer& player, std::string_view expression,
                                   IStoryScriptEffects& effects);
// The same for statements already split; they are held for the run.
EInstructionOutcome RunInstruction(AJFlowPlayer& player, ScriptStatements statements,
                                   IStoryScriptEffects& effects);

// A condition object's test: any-of when "||" occurs anywhere, else all-of; parts that fail
// to parse do not count. True takes output 0, false output 1.
bool CheckConditionExpression(std::string_view expression, const StoryVariables& variables);
