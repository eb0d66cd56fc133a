/*
 * Finds a layer by exact name; among duplicates the lowest index wins.
 */
#include "platform/data/LayerList.h"

namespace rk {

int LayerList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace rk
