#pragma once

#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/data/EnumEntries.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/render/Material.h"

#include <span>

namespace rk {

/// Who may press a floor button.
enum class InvokeType : int {
    Every = 0, ///< any collider presses it
    OnlyPlayer = 1, ///< only the ball presses it
};
inline constexpr EnumEntry<InvokeType> kInvokeTypeNames[] = {{"Every", InvokeType::Every}, {"OnlyPlayer", InvokeType::OnlyPlayer}};
constexpr std::span<const EnumEntry<InvokeType>> EnumEntries(InvokeType) { return kInvokeTypeNames; }

/// The look and the pressing rule shared by floor buttons; set only by its authored data.
class ButtonSettings : public DataAsset {
public:
    /// Look of a button that is off and can be pressed.
    const Ref<Material>& Green() const { return green; }
    /// Look of a button that is on.
    const Ref<Material>& Red() const { return red; }
    /// Look of a button that is off and locked.
    const Ref<Material>& Yellow() const { return yellow; }
    /// Who may press.
    InvokeType GetInvokeType() const { return invokeType; }

    static void Describe(TypeBuilder<ButtonSettings>& t);

private:
    Ref<Material> green;
    Ref<Material> red;
    Ref<Material> yellow;
    InvokeType invokeType = InvokeType::Every;
};

} // namespace rk
