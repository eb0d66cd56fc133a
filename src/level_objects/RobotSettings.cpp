/*
 * Maps authored field names to the private tuning values.
 */
#include "level_objects/RobotSettings.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void RobotSettings::Describe(TypeBuilder<RobotSettings>& t) {
    // These strings differ from the member names in their capital first letter, and their spelling
    // has to match the authored data exactly.
    t.Field("Coin", &RobotSettings::coin)
        .Field("DamagedColor", &RobotSettings::damagedColor)
        .Field("CoinsDropChanse", &RobotSettings::coinsDropChanse)
        .Field("MinRealtiveVelosity", &RobotSettings::minRealtiveVelosity)
        .Field("ExplosiveParticles", &RobotSettings::explosiveParticles)
        .Field("ExplosiveForce", &RobotSettings::explosiveForce)
        .Field("ExplosiveRadius", &RobotSettings::explosiveRadius);
}

} // namespace rk
