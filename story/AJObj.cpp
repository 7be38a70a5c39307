/*
 * Turns a flow object's text views into strings the caller owns.
 */
#include "story/AJObj.h"

#include "story/StorySeams.h"

std::string AJObjProps::MenuTextLocalize(const IBookStrings& strings) const {
    return strings.GetBookLocalizString(MenuText);
}

// Id is copied first, so appending never touches the shared storage; an empty DisplayName leaves
// two blanks.
std::string AJObj::ToString() const {
    std::string text(Properties.Id);
    text.append(" ").append(Properties.DisplayName).append(" ").append(Type);
    return text;
}
