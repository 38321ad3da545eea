#pragma once
// Kinds of items counted in the game's item maps; written as 32-bit int codes.
enum class EItemKinds : int { NONE = -1, GOODS_COIN = 0, MAX_VALUE = 1 };
