#pragma once
// Registers the ads manager and the components that follow its state (the banner
// position corrector, the reward-ad button) with the component registry.
void RegisterAdsComponents();
