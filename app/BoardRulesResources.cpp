#include "app/BoardRulesResources.h"

#include "engine/Audio.h"
#include "engine/Render.h"
#include "state/CrossScene.h"
#include "state/Sounds.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kRingStart = 0.5f, kRingEnd = 3.4f;  // ring diameter, world units
// Sets both the number of spark particles in the prefab and the angle between them in the update,
// so the circle stays evenly filled when it changes.
constexpr int kSparks = 14;
constexpr float kSparkReach = 1.8f;
constexpr float kRadarDepth = -5000.0f;

engine::Material* Translucent(engine::Resources& res, const std::string& path, glm::vec4 colour,
                              engine::Picture* picture) {
    engine::Material m;
    m.color = colour;
    m.transparent = true;
    m.unlit = true;
    m.emission = 0.8f;
    m.texture = picture;
    return res.AddMaterial(path, m);
}

engine::Material* Translucent(engine::Resources& res, const std::string& path, glm::vec4 colour,
                              const std::string& picture) {
    return Translucent(res, path, colour, res.GetPicture(picture));
}

// The markers differ in shape as well as colour, for players who do not tell gold from cyan
// from red: the picked tile has a whole glowing frame, the hint's pair four thick corners,
// and a held tile under calm motion (which does not shake) a frame crossed through. White
// pictures with soft edges; each material gives the colour.
enum class MarkerShape { Corners, Crossed };

engine::Picture* MarkerPicture(engine::Resources& res, const std::string& path, MarkerShape shape) {
    engine::Picture pic;
    pic.generate = [shape](engine::Picture& p) {
        constexpr int n = 64;
        p.width = p.height = n;
        p.rgba.assign(static_cast<std::size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
                const float edge = std::fmin(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
                float ink = 0.0f;
                if (shape == MarkerShape::Corners) {
                    // Thick brackets a third of the side long on each corner's two edges, and
                    // nothing between them: a broken frame, unlike the picked tile's whole one.
                    const float nearCorner = std::fmax(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
                    if (edge < 0.15f && nearCorner < 0.33f) ink = 1.0f;
                } else {
                    const float diagonal = std::fmin(std::fabs(u - v), std::fabs(u + v - 1.0f)) * 0.7071f;
                    if (edge < 0.08f || diagonal < 0.045f) ink = 1.0f;
                }
                const float a = ink;
                p.rgba[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + 3] =
                    static_cast<std::uint8_t>(a * 255.0f);
            }
        p.loaded = true;
    };
    return res.AddPicture(path, std::move(pic));
}

// The picked tile must be found again at a glance, at any zoom and on any face colour: its
// glow breathes (brighter and a little larger, then back) while it is shown.
class MarkerPulse : public engine::Component {
public:
    void Update() override {
        engine::GameObject* o = gameObject();
        if (!o->activeInHierarchy()) {
            age_ = 0.0f;
            return;
        }
        age_ += world().time.deltaTime;
        const float wave = 0.5f + 0.5f * std::cos(age_ * kPulseRate);  // 1 when shown, then breathing
        if (auto* mr = o->GetComponent<engine::MeshRenderer>()) mr->tint = {1.0f, 1.0f, 1.0f, 0.75f + 0.25f * wave};
        // Calm motion: it breathes in light only, not in size.
        o->localScale = glm::vec3(world().comfort.reducedMotion ? 1.0f : 1.0f + 0.06f * wave);
    }

private:
    static constexpr float kPulseRate = 6.2831853f * 1.4f;  // 1.4 breaths a second
    float age_ = 0.0f;
};

void RegisterMarker(engine::Resources& res, const std::string& prefab, const std::string& objName,
                    engine::Material* mat, engine::Mesh* box, bool pulse = false) {
    // The captures are by value because the function runs long after this call has returned; the
    // material and the mesh must live as long as the prefab.
    res.RegisterPrefab(prefab, [=](engine::World& w) {
        engine::GameObject* o = w.Create(objName);
        auto* mr = o->AddComponent<engine::MeshRenderer>();
        mr->mesh = box;
        mr->materials = {mat};
        if (pulse) o->AddComponent<MarkerPulse>();
        return o;
    });
}

// A taken pair gets its sound from its shockwave: the board asks for none itself. Both tiles
// of a pair burst in the same frame, so only the first shockwave of a frame is heard.
class ShockwaveSound : public engine::Component {
public:
    engine::AudioClip* clip = nullptr;
    void Start() override {
        // These statics are shared by the shockwaves of the whole program. The world is compared
        // along with the frame because two worlds can reach the same frame number.
        static const engine::World* lastWorld = nullptr;
        static long long lastFrame = -1;
        const auto frame = static_cast<long long>(world().time.frameCount);
        // Leaving here before the frame is recorded means that a wave without a clip does not use
        // up the frame's one sound.
        if (!clip || !MenuScriptState::SelSound || (lastWorld == &world() && lastFrame == frame)) return;
        lastWorld = &world();
        lastFrame = frame;
        if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
    }
};

// Fast at first and slow at the end: t = 0.5 already gives 0.75.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void ShockwaveEffect::Update() {
    age += world().time.deltaTime;
    // A duration of zero or less counts as finished, which avoids the division and ends the effect
    // on its first update.
    const float t = duration > 0.0f ? std::fmin(age / duration, 1.0f) : 1.0f;
    const float fade = std::pow(1.0f - t, 1.5f);
    engine::GameObject* o = gameObject();
    // Particle positions are set from the object's world position, read again on each update, so
    // the burst follows an object that moves.
    const glm::vec3 centre = o->position();
    for (engine::GameObject* part : o->children()) {
        if (auto* pr = part->GetComponent<engine::ParticleRenderer>()) {
            if (part->name == "Ring") {
                for (auto& p : pr->particles) {
                    p.position = centre;
                    p.size = kRingStart + (kRingEnd - kRingStart) * EaseOut(t);
                    p.color.a = fade;
                }
            } else {
                for (int i = 0; i < static_cast<int>(pr->particles.size()); ++i) {
                    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kSparks);
                    // The sparks spread in a full circle, while the factor 3 gives three rises and
                    // dips around it, at most 0.35 of the reach high.
                    const glm::vec3 dir{std::cos(a), 0.35f * std::sin(3.0f * a), std::sin(a)};
                    auto& p = pr->particles[static_cast<std::size_t>(i)];
                    p.position = centre + dir * (kSparkReach * EaseOut(t));
                    p.size = 0.35f * (1.0f - 0.6f * t);
                    p.color.a = fade;
                }
            }
        }
        if (auto* mr = part->GetComponent<engine::MeshRenderer>()) {
            // The constants are diameters and the ring mesh has an outer radius of 1, so the scale
            // is half the diameter: 0.25 at the start and 1.7 at the end.
            part->localScale = glm::vec3(kRingStart + (kRingEnd - kRingStart) * EaseOut(t)) * 0.5f;
            mr->tint.a = fade;
        }
    }
    // Destruction comes last because the loop above still uses the object and its children.
    if (age >= duration) world().Destroy(o);
}

void RegisterBoardRulesResources(engine::World& w) {
    engine::Resources& res = w.resources;
    engine::Mesh* box = res.GetMesh("MarkerBox");
    if (!box) box = res.AddMesh("MarkerBox", engine::MakeBoxMesh(glm::vec3(1.06f)));

    // Gold for the tile the player picked, cyan for the pair the hint shows: both bright at
    // their edges (the picture's middle stays faint, so the face reads through) and both
    // breathing, so a hint is found at a glance on every theme.
    engine::Material* select =
        Translucent(res, "Markers/SelectGlow", {1.0f, 0.8f, 0.12f, 0.8f}, "Markers/select");
    engine::Material* hint = Translucent(res, "Markers/HintGlow", {0.3f, 1.0f, 1.0f, 1.0f},
                                         MarkerPicture(res, "Markers/hint_corners", MarkerShape::Corners));
    engine::Material* held = Translucent(res, "Markers/HeldOutline", {1.0f, 0.42f, 0.18f, 1.0f},
                                         MarkerPicture(res, "Markers/held_crossed", MarkerShape::Crossed));
    RegisterMarker(res, "MjCube/MjCubeBox__hint", "MjCubeBox__hint", select, box, true);
    RegisterMarker(res, "MjCube/MjCubeBox__mask", "MjCubeBox__mask", hint, box, true);
    RegisterMarker(res, "MjCube/MjCubeBox__held", "MjCubeBox__held", held, box);

    engine::Picture* ringPic = res.GetPicture("Effects/ring");
    engine::Material* ring = Translucent(res, "Effects/ShockRing", {0.75f, 0.95f, 1.0f, 0.9f}, "Effects/ring");
    engine::Material* spark = Translucent(res, "Effects/ShockSpark", {1.0f, 0.95f, 0.7f, 1.0f}, "Effects/sparkle");
    engine::AudioClip* paired = res.GetClip(sound::Path(sound::Paired));
    engine::Mesh* ringMesh = res.GetMesh("ShockRing");
    if (!ringMesh) ringMesh = res.AddMesh("ShockRing", engine::MakeRingMesh(0.8f, 1.0f, 40));
    res.RegisterPrefab("MyParticles/MyShockwave", [=](engine::World& world) {
        engine::GameObject* o = world.Create("MyShockwave");
        engine::GameObject* r = world.Create("Ring", o);
        if (ringPic) {
            auto* pr = r->AddComponent<engine::ParticleRenderer>();
            pr->material = ring;
            pr->particles.resize(1);
        } else {
            // No ring picture: a flat ring lying in the plane of the board.
            auto* mr = r->AddComponent<engine::MeshRenderer>();
            mr->mesh = ringMesh;
            mr->materials = {ring};
        }
        engine::GameObject* s = world.Create("Sparks", o);
        auto* sp = s->AddComponent<engine::ParticleRenderer>();
        sp->material = spark;
        sp->particles.resize(kSparks);
        o->AddComponent<ShockwaveEffect>();
        o->AddComponent<engine::AudioSource>();
        o->AddComponent<ShockwaveSound>()->clip = paired;
        return o;
    });

    engine::Mesh* cell = res.GetMesh("RaderCell");
    if (!cell) cell = res.AddMesh("RaderCell", engine::MakeBoxMesh({1.0f, 0.2f, 1.0f}));
    engine::Material cellMat;
    cellMat.color = {1.0f, 0.62f, 0.2f, 1.0f};
    cellMat.unlit = true;
    engine::Material* cm = res.AddMaterial("Playing/RaderCellMat", cellMat);
    res.RegisterPrefab("Playing/RaderCell", [=](engine::World& world) {
        engine::GameObject* o = world.Create("RaderCell");
        o->localScale = glm::vec3(8.0f);
        auto* mr = o->AddComponent<engine::MeshRenderer>();
        mr->mesh = cell;
        mr->materials = {cm};
        return o;
    });
}

void BuildBoardRulesSceneObjects(engine::World& w) {
    engine::GameObject* root = w.Create("RadarObjects");
    root->localPosition = {0.0f, kRadarDepth, 0.0f};
    engine::GameObject* camObj = w.Create("RadarCamera", root);
    // The camera sits 100 above the radar's origin and looks straight down, so its clip range of 1
    // to 300 covers heights from 99 above that origin to 200 below it.
    camObj->localPosition = {0.0f, 100.0f, 0.0f};
    camObj->localRotation = engine::EulerDeg(90.0f, 0.0f, 0.0f);
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 70.0f;
    cam->nearClip = 1.0f;
    cam->farClip = 300.0f;
    cam->depth = 10;
    // Fractions of the screen: the view ends at 0.98 across and 0.97 up, which leaves a narrow
    // margin in the corner.
    cam->viewport = {0.77f, 0.62f, 0.21f, 0.35f};
    cam->clearColor = {0.02f, 0.1f, 0.18f, 1.0f};
    w.Create("RadarList", root);
}
