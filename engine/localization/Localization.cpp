// Content registrations of the localisation classes.
#include "engine/content/Reflect.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedLabel.h"

namespace engine {

GW_REGISTER_ASSET(Locale);
GW_REGISTER_ASSET(LocalizationSettings);
GW_REGISTER_COMPONENT(LocalizedLabel);

}  // namespace engine
