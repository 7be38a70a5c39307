/*
 * Keeps the friends table in step with the saved referrals. NewRow copies the row template into
 * the container, and the row's Init fills it from one referral. UpdateTable reuses rows by
 * position, so a row belongs to an index and not to a friend, and each update refills them all.
 */
#include "accounts/windows/Social_ProfileUI_Table.h"

#include "accounts/ImageDownloader.h"
#include "accounts/windows/SocialSaved.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutScheduler.h"

std::string Social_UIElement_TableRow::Name(const Social_ReferralsData& data) {
    // Both parts are needed: "Ann" with an empty last name gives the player number name.
    if (!data.first_name.empty() && !data.last_name.empty()) return data.first_name + " " + data.last_name;
    return social_saved::PlayerNumberName(data.id);
}

void Social_UIElement_TableRow::Init(const Social_ReferralsData& data) {
    if (image) {
        // Rows are reused, so the default picture is set first to clear the previous friend's
        // photo.
        image->setSprite(defoultImage);
        if (!data.photo.empty() && ImageDownloader::Instanse) ImageDownloader::Instanse->Load(image.get(), data.photo);
    }
    if (nameText) nameText->setText(Name(data));
    if (storieCheck) storieCheck->setActive(data.storyPassed);
    if (payCheck) payCheck->setActive(data.firstPurchaseMade);
}

Social_UIElement_TableRow* Social_ProfileUI_Table::NewRow() {
    if (!rowPrefab || !rowContainer) return nullptr;
    engine::Object& copy = engine::instantiate(rowPrefab->object(), rowContainer.get());
    copy.setActive(true);
    return copy.getComponent<Social_UIElement_TableRow>();
}

// Appends without looking at existing rows, so it is meant for an empty table.
void Social_ProfileUI_Table::Init() {
    for (const Social_ReferralsData& friendData : social_saved::User().referralsData)
        if (Social_UIElement_TableRow* row = NewRow()) {
            row->Init(friendData);
            rows.emplace_back(row);
        }
}

void Social_ProfileUI_Table::UpdateTable() {
    const std::vector<Social_ReferralsData> friends = social_saved::User().referralsData;
    // Rows destroyed elsewhere are dropped first, since the loop below uses rows[i] untested.
    std::erase_if(rows, [](const auto& row) { return !row; });
    // Extra rows go from the end: with 5 rows and 3 friends, the last two are destroyed.
    while (rows.size() > friends.size()) {
        if (Social_UIElement_TableRow* row = rows.back().get()) engine().destroy(row->object());
        rows.pop_back();
    }
    for (size_t i = 0; i < friends.size(); ++i) {
        if (i < rows.size()) {
            rows[i]->Init(friends[i]);
            continue;
        }
        Social_UIElement_TableRow* row = NewRow();
        // Without a template or container no later row could be made either.
        if (!row) break;
        row->Init(friends[i]);
        row->object().setLocalScale({1, 1, 1});
        rows.emplace_back(row);
    }
    if (engine::Object* parent = object().parent()) {
        // The inner layout comes first, as the outer one depends on its size.
        engine::rebuildLayoutNow(*parent);
        if (engine::Object* grand = parent->parent()) engine::rebuildLayoutNow(*grand);
    }
}
