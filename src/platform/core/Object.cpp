/*
 * Numbers objects from 1 and clears the shared life record on destruction.
 */
#include "platform/core/Object.h"

namespace eng {
namespace {
InstanceId g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

}  // namespace eng
