#include "framework/services/ads/CAdsComponents.h"

#include "framework/services/ads/CAdsManager.h"
#include "platform/core/ComponentRegistry.h"

void RegisterAdsComponents() { eng::ComponentRegistry::Register<CAdsManager>("CAdsManager"); }
