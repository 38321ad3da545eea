#pragma once
// Registers the component types of the reward popups (road, cards, roulette)
// for their templates.
void RegisterRewardComponents();
