#pragma once
// What the mode does when a request or a load the player waits for fails: the loading view
// goes and the mode's toast says that it did not work.
#include <string>

namespace ChatStories {

void ShowFailure();
// Ops the mode sends on its own (the connection, the forbidden words, the init data): a
// failure of theirs is not shown.
bool IsBackgroundOp(const std::string& op);

} // namespace ChatStories
