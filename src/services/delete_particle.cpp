// Removes spent particle effects.
#include "services/delete_particle.h"

#include "platform/core/game_object.h"
#include "platform/render/render.h"

namespace nimlet {

void DeleteParticle::LateUpdate() {
  auto* particles = gameObject().GetComponent<platform::ParticleSystem>();
  // A looping effect never finishes by itself; it goes when stopped and played out.
  if (particles && particles->isFinished() && !gameObject().destroyPending())
    platform::GameObject::Destroy(gameObject());
}

}  // namespace nimlet
