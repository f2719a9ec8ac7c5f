// The terrain component types and their scene fields.

#include "terrain/register_terrain.h"

#include "engine/ground_profile.h"
#include "engine/reflection.h"

namespace engine {

// Makes GroundProfile known to the registry and ties its scene field names to its members;
// validate() quotes the same names in its messages, so a rename must be made in both places.
void registerTerrainTypes(TypeRegistry& r) {
  r.add<GroundProfile>("GroundProfile")
      .field("points", &GroundProfile::points)
      .field("depth", &GroundProfile::depth)
      .field("thickness", &GroundProfile::thickness)
      .field("ceiling", &GroundProfile::ceiling)
      .field("ceilingThickness", &GroundProfile::ceilingThickness)
      .field("texture", &GroundProfile::texture)
      .field("uvScale", &GroundProfile::uvScale);
}

}  // namespace engine
