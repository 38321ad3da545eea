/*
 * Keeps one atomic flag whose exchange lets only one of several racing callers see true.
 */
#include "framework/storage/CMsgPackRegister.h"

#include <atomic>

namespace {
std::atomic<bool> g_bIsRegistered{false};
}  // namespace

bool CMsgPackRegister::RegisterMsgPack() { return !g_bIsRegistered.exchange(true); }

bool CMsgPackRegister::IsRegistered() { return g_bIsRegistered.load(); }
