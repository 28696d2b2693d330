#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace campaign {

/// One dialogue slot on the level panel (the story manager's StoryDisplay): the line, the speaker's
/// portrait over its background and the speaker's name, under one root shown or hidden as a whole.
/// Both text labels carry a LocalizedTextLabel on their objects.
struct StoryDisplay {
    template <class V>
    void Reflect(V& v) {
        v("textStory", textStory);
        v("imageActor", imageActor);
        v("goParentToDisplay", goParentToDisplay);
        v("backgroundImageActor", backgroundImageActor);
        v("ActorName", ActorName);
        v("bStoryUpdated", bStoryUpdated);
    }

    engine::Ref<engine::Text> textStory;
    engine::Ref<engine::Image> imageActor;
    engine::Ref<engine::Object> goParentToDisplay;
    engine::Ref<engine::Image> backgroundImageActor;
    engine::Ref<engine::Text> ActorName;
    bool bStoryUpdated = false;  ///< nothing reads it
};

}  // namespace campaign
