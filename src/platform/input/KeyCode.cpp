#include "platform/input/KeyCode.h"

#include "platform/data/FieldCodecs.h"
#include "platform/input/InputCodecs.h"


namespace rk {

void FieldCodec<KeyCode, void>::Read(const Json& value, KeyCode& out, ReadContext& context) {
    if (value.is_string()) {
        if (const auto key = KeyFromName(value.get_ref<const std::string&>())) {
            out = *key;
            return;
        }
    }
    context.Fail("a key name such as \"Space\", \"Tab\", \"R\", \"LeftArrow\", \"Alpha1\", \"Mouse0\" or \"GamepadSouth\"", value);
}

} // namespace rk
