// Server handles: bodies, voices, clips and sprites are types of their own,
// so passing one kind where a server expects another fails to compile.
#include <cstdint>
#include <type_traits>

#include "engine/audio/server/AudioDevice.h"
#include "engine/physics/server/PhysicsWorld.h"
#include "engine/render/server/Renderer.h"

namespace {

using engine::AudioDevice;
using engine::BodyId;
using engine::ClipId;
using engine::PhysicsWorld;
using engine::SpriteId;
using engine::VoiceId;

template <class A, class B>
constexpr bool interchangeable = std::is_convertible_v<A, B> || std::is_constructible_v<B, A>;

// An integer still builds one explicitly (SpriteId{3}); it never becomes one unasked.
template <class Id>
constexpr bool separateFromIntegers = !std::is_convertible_v<Id, int> && !std::is_convertible_v<int, Id> &&
                                      !std::is_convertible_v<Id, std::uint32_t> &&
                                      !std::is_convertible_v<std::uint32_t, Id>;

static_assert(!interchangeable<BodyId, VoiceId> && !interchangeable<VoiceId, BodyId>);
static_assert(!interchangeable<BodyId, ClipId> && !interchangeable<ClipId, BodyId>);
static_assert(!interchangeable<BodyId, SpriteId> && !interchangeable<SpriteId, BodyId>);
static_assert(!interchangeable<VoiceId, ClipId> && !interchangeable<ClipId, VoiceId>);
static_assert(!interchangeable<VoiceId, SpriteId> && !interchangeable<SpriteId, VoiceId>);
static_assert(!interchangeable<ClipId, SpriteId> && !interchangeable<SpriteId, ClipId>);
static_assert(separateFromIntegers<BodyId> && separateFromIntegers<VoiceId> && separateFromIntegers<ClipId> &&
              separateFromIntegers<SpriteId>);

// The servers' own calls take only their kind (the mix-ups the types exist for).
static_assert(std::is_invocable_v<decltype(&PhysicsWorld::valid), const PhysicsWorld&, BodyId>);
static_assert(!std::is_invocable_v<decltype(&PhysicsWorld::valid), const PhysicsWorld&, VoiceId>);
static_assert(std::is_invocable_v<decltype(&AudioDevice::play), AudioDevice&, VoiceId, ClipId>);
static_assert(!std::is_invocable_v<decltype(&AudioDevice::play), AudioDevice&, ClipId, VoiceId>);
static_assert(!std::is_invocable_v<decltype(&AudioDevice::play), AudioDevice&, VoiceId, SpriteId>);

// Small values, passed in registers; the default of each is its null.
static_assert(std::is_trivially_copyable_v<BodyId> && sizeof(BodyId) <= 8);
static_assert(std::is_trivially_copyable_v<VoiceId> && sizeof(VoiceId) <= 8);
static_assert(BodyId{}.isNull() && VoiceId{}.isNull() && ClipId{}.isNull() && SpriteId{}.isNull());
static_assert(PhysicsWorld::kNoBody == BodyId{});

}  // namespace
