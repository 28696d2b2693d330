#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/story/StoryActor.h"
#include "campaign/story/StoryDisplay.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace campaign {

/// One level's story: a localised title and the lines in speaking order. Read-only at run time.
class StoryEpisode final : public engine::Asset {
public:
    /// One line: who speaks it and the localisation entry key of its text.
    struct StoryDialogue {
        template <class V>
        void Reflect(V& v) {
            v("m_storyActor", m_storyActor);
            v("m_strTextKey", m_strTextKey);
        }

        [[nodiscard]] const std::shared_ptr<campaign::StoryActor>& StoryActor() const noexcept {
            return m_storyActor;
        }
        [[nodiscard]] const std::string& TextKey() const noexcept { return m_strTextKey; }

        std::shared_ptr<campaign::StoryActor> m_storyActor;
        std::string m_strTextKey;
    };

    template <class V>
    void Reflect(V& v) {
        v("m_strEpisodeTitle", m_strEpisodeTitle);
        v("m_iStoryId", m_iStoryId);
        v("m_liStoryDialouge", m_liStoryDialouge);
        v("m_bEpisodeAlreadyPlayed", m_bEpisodeAlreadyPlayed);
    }

    /// Localisation entry key of the title.
    [[nodiscard]] const std::string& EpisodeTitle() const noexcept { return m_strEpisodeTitle; }
    [[nodiscard]] int StoryId() const noexcept { return m_iStoryId; }
    [[nodiscard]] const std::vector<StoryDialogue>& StoryDialouges() const noexcept {
        return m_liStoryDialouge;
    }

    /// Fills the panel: every slot hidden, the title switched to this episode's, then slot i shows line i
    /// (portrait, background, the actor's name and colour, the line) while there are lines.
    void SetupDialogues(const std::vector<StoryDisplay>& m_storyDisplays,
                        const engine::Ref<engine::Text>& m_textEpisodeTitle) const;
    /// Does nothing: all lines show at once.
    void StartAnimate() const noexcept {}

    // Editor fields.
    std::string m_strEpisodeTitle;
    int m_iStoryId = 0;  ///< nothing reads it
    std::vector<StoryDialogue> m_liStoryDialouge;
    bool m_bEpisodeAlreadyPlayed = false;  ///< nothing reads it
};

}  // namespace campaign
