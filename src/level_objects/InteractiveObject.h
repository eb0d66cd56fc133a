#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Body;

/// Exposes the Body of its own object, taken at creation.
class InteractiveObject : public Component {
public:
    void OnCreate() override; // takes the Body of its object

    /// The Body of its object as it was at creation; nullptr when there was none or it is gone.
    Body* GetBody() const { return body.Get(); }

    static void Describe(TypeBuilder<InteractiveObject>& t);

private:
    Ref<Body> body;
};

} // namespace rk
