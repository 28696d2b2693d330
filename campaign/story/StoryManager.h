#pragma once

#include <memory>
#include <vector>

#include "campaign/story/StoryDisplay.h"
#include "campaign/story/StoryEpisode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace campaign {

/// Shows a level's story episode in the level panel's dialogue slots. Sits on the map controller's object;
/// episode i - 1 belongs to level number i.
class StoryManager final : public engine::Component {
public:
    /// The component's name for the slots' record, as the game's data calls it.
    using StoryDisplay = campaign::StoryDisplay;

    template <class V>
    void Reflect(V& v) {
        v("m_textEpisodeTitle", m_textEpisodeTitle);
        v("m_storyEpisodes", m_storyEpisodes);
        v("m_storyDisplays", m_storyDisplays);
        v("m_iStoryDisplayCount", m_iStoryDisplayCount);
        v.Method("OnShowLevelStory", &StoryManager::OnShowLevelStory);
        v.Method("OnClickBackButton", &StoryManager::OnClickBackButton);
        v.Method("OnShowNextDialgue", &StoryManager::OnShowNextDialgue);
    }

    /// Shows the episode of level number `m_dialogue` (from 1). Without one it logs "StoryManager /
    /// OnDisplayDiaogue: no episode found for " and the number, and the slots keep what they show.
    void OnShowLevelStory(int m_dialogue);
    /// Hides every slot.
    void OnClickBackButton();
    /// Shows slot `iDisplayId` exactly when it is below the count of the last shown episode.
    void OnShowNextDialgue(int iDisplayId);

    // Editor fields.
    engine::Ref<engine::Text> m_textEpisodeTitle;
    std::vector<std::shared_ptr<StoryEpisode>> m_storyEpisodes;
    std::vector<StoryDisplay> m_storyDisplays;
    /// The last shown episode's line count less one.
    int m_iStoryDisplayCount = 0;
};

}  // namespace campaign
