#include "support/TestTypes.h"

namespace rk::test {

std::vector<std::string>*& RecorderLog() {
    static std::vector<std::string>* log = nullptr;
    return log;
}

void RegisterTestTypes(TypeRegistry& registry) {
    registry.Component<Recorder>();
    registry.Component<Counter>();
    registry.Component<Trigger>();
    registry.Asset<Tuning>();
}

} // namespace rk::test
