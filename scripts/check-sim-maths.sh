#!/usr/bin/env bash
# Fails when a source of the simulation calls the C library's (or glm's) transcendental functions:
# their last bits differ between builds, so a recorded run would stop replaying. platform/core/Maths
# has the engine's own. Drawing (render meshes, the front end) and sound may use the library's.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(platform/core platform/physics platform/anim platform/ui platform/input game)
pattern='\b(std::|glm::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|fmod|cbrt|hypot|remainder)f?\s*\(|glm::(angleAxis|eulerAngles|extractEuler\w*|slerp|rotate|yaw|pitch|roll|angle|axis|quatLookAt\w*|orientedAngle|eulerAngle\w*)\s*\(|glm::quat\s*\(\s*glm::vec3'
hits=$(grep -rnP --include='*.cpp' --include='*.h' --include='*.inl' "$pattern" "${folders[@]}" |
       grep -v '^platform/core/Maths\.' |
       grep -vP '^[^:]+:\d+:\s*//' || true)
if [ -n "$hits" ]; then
  echo "the simulation must use platform/core/Maths.h, not these:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "no library transcendental functions in the simulation's sources"
