/*
 * Collects a star rating and an optional comment for one chapter's translation. A tap goes from a
 * star button to Stars::OnStarSet, whose event gives LocalizationReview the rating and enables
 * sending. OnSend passes everything to the server client, shows a toast and destroys the window.
 * Init must run before sending, since it supplies the book, chapter and language.
 */
#include "accounts/windows/LocalizationReview.h"

#include "accounts/Social_Module.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"

namespace Modules::Helpers {

void Stars::start() {
    // Each handler keeps its own copy of i. Empty slots are skipped but still count, so the
    // remaining stars keep their positions as ratings.
    for (size_t i = 0; i < starsList.size(); ++i)
        if (engine::Button* star = starsList[i].get())
            star->onClick().add(*this, [this, i] { OnStarSet(static_cast<int>(i)); });
}

void Stars::OnStarSet(int index) {
    OnRatingSet.invoke(index);
    for (size_t i = 0; i < starsList.size(); ++i) {
        engine::Button* star = starsList[i].get();
        if (!star) continue;
        // Index 2 lights stars 0, 1 and 2 and dims the rest, so a lower second tap also turns
        // stars off.
        if (auto* picture = star->object().getComponent<engine::Image>())
            picture->setSprite(static_cast<int>(i) <= index ? activeStar : inactiveStar);
    }
}

void LocalizationReview::start() {
    if (Stars* row = stars.get()) row->OnRatingSet.add(*this, [this](int rating) { OnRatingSet(rating); });
    if (sendButton) sendButton->onClick().add(*this, [this] { OnSend(); });
}

void LocalizationReview::Init(const std::string& bookId, int chapterNumber) {
    _bookId = bookId;
    _chapterNumber = chapterNumber;
    // Taken once here, so the review keeps this language even if the game's language changes
    // before sending.
    _language = LocalizController::CurrentLanguageTag();
}

void LocalizationReview::OnRatingSet(int rating) {
    _rating = rating;
    if (sendButton) sendButton->setInteractable(true);
}

void LocalizationReview::OnSend() {
    const std::string comment = commentInput ? commentInput->text() : std::string();
    if (Social_Module* module = Social_Module::Instance)
        if (Social_ServerAPI* server = module->ServerApi())
            server->SendLocalizationReview(_language, _bookId, _chapterNumber, _rating, comment);
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G("review_send"));
    Close();
}

void LocalizationReview::Close() { engine().destroy(object()); }

} // namespace Modules::Helpers
