#include "story/AJObj.h"

#include "story/StorySeams.h"

std::string AJObjProps::MenuTextLocalize(const IBookStrings& strings) const {
    return strings.GetBookLocalizString(MenuText);
}

std::string AJObj::ToString() const {
    return Properties.Id + " " + Properties.DisplayName + " " + Type;
}
