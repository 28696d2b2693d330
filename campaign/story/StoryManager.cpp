/*
 * Opens a level's story episode in the dialogue slots and steps through them by slot number.
 * Showing an episode stores the limit that later slot calls are checked against, so the episode
 * has to be shown first.
 */
#include "campaign/story/StoryManager.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace campaign {

void StoryManager::OnShowLevelStory(int m_dialogue) {
    // Level numbers count from 1; no number below it names an episode.
    if (m_dialogue < 1 || static_cast<std::size_t>(m_dialogue) > m_storyEpisodes.size() ||
        !m_storyEpisodes[static_cast<std::size_t>(m_dialogue - 1)]) {
        engine::Log::Error(
            "StoryManager / OnDisplayDiaogue: no episode found for " + std::to_string(m_dialogue), this);
        return;
    }
    const StoryEpisode& episode = *m_storyEpisodes[static_cast<std::size_t>(m_dialogue - 1)];
    // An episode of 4 lines stores 3, so slots 0 to 2 can open and slot 3 is hidden; an empty
    // episode stores -1, which hides any valid slot.
    m_iStoryDisplayCount = static_cast<int>(episode.StoryDialouges().size()) - 1;
    episode.SetupDialogues(m_storyDisplays, m_textEpisodeTitle);
}

void StoryManager::OnClickBackButton() {
    for (const StoryDisplay& slot : m_storyDisplays)
        if (slot.goParentToDisplay) slot.goParentToDisplay->SetActive(false);
}

void StoryManager::OnShowNextDialgue(int iDisplayId) {
    if (iDisplayId < 0 || static_cast<std::size_t>(iDisplayId) >= m_storyDisplays.size()) return;
    const StoryDisplay& slot = m_storyDisplays[static_cast<std::size_t>(iDisplayId)];
    if (slot.goParentToDisplay) slot.goParentToDisplay->SetActive(iDisplayId < m_iStoryDisplayCount);
}

GW_REGISTER_COMPONENT(StoryManager);

}  // namespace campaign
