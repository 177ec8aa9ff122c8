#pragma once
// Surface response of a collider: how bouncy and how rough. Shared asset (std::shared_ptr):
// changing it changes every collider using it.

namespace rf {

// How the values of the two surfaces in a contact are combined. When the two surfaces ask for
// different modes, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
  float bounciness = 0.0f;  // [0, 1]: 0 keeps no speed along the normal, 1 keeps all of it
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
};

// The value of a contact between surfaces of values a and b asking for modes ma and mb.
float CombinePhysicValues(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

}  // namespace rf
