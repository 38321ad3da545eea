#include "framework/shell/dialog/CIndicatorManager.h"

bool CIndicatorManager::IsShowBlindUI() const { return false; }
void CIndicatorManager::Show(bool, bool, bool) {}
void CIndicatorManager::Close(bool) {}
void CIndicatorManager::SendIndicatorMsg(bool) {}
