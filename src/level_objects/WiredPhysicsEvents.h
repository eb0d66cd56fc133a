#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"

namespace rk {

/// An authored event whose listeners receive the collider that entered or left (a component of
/// the other object).
using WiredColliderEvent = WiredEvent<Collider&>;
/// An authored event whose listeners receive a contact.
using WiredContactEvent = WiredEvent<const ContactInfo&>;

} // namespace rk
