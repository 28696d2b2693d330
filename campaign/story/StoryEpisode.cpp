/*
 * Lays a story episode out on a panel: the title first, then line i into slot i until lines or
 * slots run out. Words are set by handing a key to the localised label beside each text, while
 * pictures and colour are written directly. The episode itself is not changed.
 */
#include "campaign/story/StoryEpisode.h"

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace campaign {
namespace {

using VeskEngine::Localization::LocalizedTextLabel;

void Show(const StoryDisplay& slot, bool shown) {
    if (slot.goParentToDisplay) slot.goParentToDisplay->SetActive(shown);
}

// Points the localised label on the text's object at `key`; a text without one says so.
void Localise(const engine::Ref<engine::Text>& text, const std::string& key) {
    // An unassigned text is passed over silently; only an assigned one that lacks the label is
    // logged.
    if (!text) return;
    if (auto* label = text->GetComponent<LocalizedTextLabel>())
        label->UpdateLocalizedText(key);
    else
        engine::Log::Error("StoryEpisode/SetupDialogues: " + text->Name() + " carries no LocalizedTextLabel",
                           text.Get());
}

}  // namespace

void StoryEpisode::SetupDialogues(const std::vector<StoryDisplay>& m_storyDisplays,
                                  const engine::Ref<engine::Text>& m_textEpisodeTitle) const {
    for (const StoryDisplay& slot : m_storyDisplays) Show(slot, false);
    Localise(m_textEpisodeTitle, m_strEpisodeTitle);
    for (std::size_t i = 0; i < m_storyDisplays.size(); ++i) {
        const StoryDisplay& slot = m_storyDisplays[i];
        // With 2 lines and 4 slots, slots 2 and 3 stay hidden; with 5 lines the last is not shown,
        // as the loop counts slots.
        if (i >= m_liStoryDialouge.size()) {
            Show(slot, false);
            continue;
        }
        const StoryDialogue& line = m_liStoryDialouge[i];
        Show(slot, true);
        if (const std::shared_ptr<campaign::StoryActor>& actor = line.StoryActor()) {
            if (slot.imageActor) slot.imageActor->sprite = actor->ImageActor();
            if (slot.backgroundImageActor) slot.backgroundImageActor->sprite = actor->BackgroundImage();
            Localise(slot.ActorName, actor->StrName());
            if (slot.textStory) slot.textStory->color = actor->ColorText();
        }
        // Outside the actor block, so a line without a speaker still gets its words.
        Localise(slot.textStory, line.TextKey());
    }
}

GW_REGISTER_ASSET(StoryEpisode);

}  // namespace campaign
