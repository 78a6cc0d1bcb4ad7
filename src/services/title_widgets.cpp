// Shared pieces of the title and login scenes: game buttons, labels, panels, the room.
#include "services/title_widgets.h"

#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"

namespace nimlet {

using platform::GameObject;
using namespace platform::ui;

namespace {

// Builds interface pieces and a 3D backdrop, returning references so that callers can adjust what
// was made. The interface builders create an object under the given parent, set its rectangle
// through Place and then add graphics; MakeGameButton layers several such objects under one Button
// and takes its caption from MakeLabel. BuildRoomBackdrop stands apart: it assembles meshes,
// starts two looping tweens and changes the ambient light and the main camera, so its effects
// reach beyond the object it returns.
RectTransform& Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& rect = *object.GetComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return rect;
}

}  // namespace

Image& MakePanel(const std::string& objectName, platform::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 fill, float radius, float borderWidth, glm::vec4 border) {
  GameObject& object = CreateUiObject(objectName, &parent);
  Place(object, anchor, position, size);
  PanelStyle style;
  style.radius = radius;
  style.borderWidth = borderWidth;
  style.borderColor = border;
  auto& image = object.AddComponent<Image>(PanelSprite(style), fill);
  image.type = ImageType::Sliced;
  // Taps pass through to whatever lies behind; a caller that needs hits turns this back on through
  // the returned image.
  image.raycastTarget = false;
  return image;
}

Text& MakeLabel(const std::string& objectName, platform::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color, TextAnchor alignment) {
  GameObject& object = CreateUiObject(objectName, &parent);
  Place(object, anchor, position, size);
  auto& label = object.AddComponent<Text>(text, fontSize, color);
  label.alignment = alignment;
  label.raycastTarget = false;
  // A long translation shrinks to fit the given size, between fontSize and 12.
  label.bestFit = true;
  label.minSize = 12;
  label.maxSize = fontSize;
  return label;
}

Button& MakeGameButton(const std::string& objectName, platform::Transform& parent, glm::vec2 anchor,
                       glm::vec2 position, const TextQuad& label, const GameButtonStyle& style,
                       std::function<void()> onClick, const std::string& labelLanguage) {
  // The outer object carries the Button and the placement but no graphic; the visible layers are
  // its children, created back to front: lip, face, icon, text.
  GameObject& object = CreateUiObject(objectName, &parent);
  Place(object, anchor, position, style.size);
  PanelStyle panel;
  panel.radius = style.size.y / 2;
  panel.borderWidth = 5;
  panel.borderColor = style.border;
  // A darker lower lip under the face makes it read as a pressable game button.
  GameObject& lip = CreateUiObject(objectName + "Shadow", &object.transform());
  auto& lipRect = *lip.GetComponent<RectTransform>();
  // The lip first fills the whole button, then moves down by 6, so just its lower edge shows
  // beneath the face.
  lipRect.Stretch();
  lipRect.SetAnchoredPosition({0, 6});
  auto& lipImage = lip.AddComponent<Image>(PanelSprite(panel), glm::vec4(0, 0, 0, 0.2f));
  lipImage.type = ImageType::Sliced;
  lipImage.raycastTarget = false;
  GameObject& face = CreateUiObject(objectName + "Face", &object.transform());
  face.GetComponent<RectTransform>()->Stretch();
  auto& image = face.AddComponent<Image>(PanelSprite(panel), style.fill);
  image.type = ImageType::Sliced;
  auto& button = object.AddComponent<Button>();
  button.targetGraphic = platform::Ref<Graphic>(&image);
  button.onClick.AddListener(std::move(onClick));

  float iconSize = style.icon.empty() ? 0 : style.size.y * 0.56f;
  // Side margins take 40, and an icon takes its own width plus a gap of 10. At the default 260 by
  // 84, iconSize is 47.04 and the text gets 260 - 40 - 57.04 = 162.96; without an icon it gets
  // 220.
  float textWidth = style.size.x - 40 - (iconSize > 0 ? iconSize + 10 : 0);
  if (!style.icon.empty()) {
    GameObject& icon = CreateUiObject(objectName + "Icon", &object.transform());
    auto& iconRect = *icon.GetComponent<RectTransform>();
    iconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    iconRect.sizeDelta = {iconSize, iconSize};
    // Anchored to the left edge but placed by its centre, hence half the size on top of the margin
    // of 22.
    iconRect.SetAnchoredPosition({22 + iconSize / 2, 0});
    auto& iconImage = icon.AddComponent<Image>(IconSprite(style.icon, 96), style.labelColor);
    iconImage.raycastTarget = false;
  }
  // Moving the label right by half of what the icon took keeps the right margin at 20: on the
  // default button the text is centred at 130 + 28.52 and ends at 240.
  Text& text = MakeLabel(objectName + "Text", object.transform(), {0.5f, 0.5f},
                         {iconSize > 0 ? (iconSize + 10) / 2 : 0, -2}, {textWidth, style.size.y - 16},
                         StringTranslationText(label), style.fontSize, style.labelColor, TextAnchor::MiddleCenter);
  text.fontStyle = FontStyle::Bold;
  text.language = labelLanguage;
  auto& outline = text.gameObject().AddComponent<Outline>();
  outline.effectColor = {0, 0, 0, 0.22f};
  outline.effectDistance = {1.5f, 1.5f};
  return button;
}

GameObject& BuildRoomBackdrop(glm::vec4 bodyColor, bool withHalo) {
  using platform::Material;
  using platform::Mesh;
  using platform::MeshRenderer;
  // Adds one untextured part. Position and scale are in the parent's space, so a part hung on body
  // also takes on that body's uneven scale and its movement.
  auto solid = [](GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh, glm::vec4 color,
                  glm::vec3 position, glm::vec3 scale = glm::vec3(1)) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(std::move(mesh), Material::Create(color));
    return o;
  };

  // The box: floor and three walls, open towards the camera (a front flap this near the
  // camera would only show as a block cut off by the screen's edge).
  GameObject& room = GameObject::Create("RoomBackdrop");
  auto floorTex = platform::LoadTexture("Texture/cardboard_floor");
  auto wallTex = platform::LoadTexture("Texture/cardboard_wall");
  auto box = [&](const std::string& name, glm::vec3 size, glm::vec3 pos, std::shared_ptr<platform::Texture> tex,
                 glm::vec4 tint) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&room.transform(), false);
    o.transform().SetLocalPosition(pos);
    auto material = Material::Create(tint, tex);
    // One texture repeat per two units, taking the larger of height and depth as the second
    // direction: the floor gets 3 by 2.5 repeats, the back wall 3 by 1.6.
    material->mainTextureScale = {size.x / 2, std::max(size.y, size.z) / 2};
    o.AddComponent<MeshRenderer>(Mesh::Box(size), material);
  };
  // The floor is 0.1 thick and centred at -0.05, so its top is at y 0, where the walls also start
  // (1.6 - 3.2 / 2).
  box("Floor", {6, 0.1f, 5}, {0, -0.05f, 0}, floorTex, {1, 1, 1, 1});
  box("WallBack", {6, 3.2f, 0.12f}, {0, 1.6f, 2.5f}, wallTex, {1, 1, 1, 1});
  box("WallLeft", {0.12f, 3.2f, 5}, {-3, 1.6f, 0}, wallTex, {0.92f, 0.9f, 0.88f, 1});
  box("WallRight", {0.12f, 3.2f, 5}, {3, 1.6f, 0}, wallTex, {0.92f, 0.9f, 0.88f, 1});
  // A rug and a little cushion so the room looks lived in.
  solid(room, "Rug", Mesh::Cylinder(1.2f, 0.02f, 40), {0.98f, 0.78f, 0.78f, 1}, {0.2f, 0.01f, 0.4f});
  solid(room, "Cushion", Mesh::RoundedBox({0.9f, 0.25f, 0.9f}, 0.12f), {0.55f, 0.75f, 0.95f, 1},
        {-1.8f, 0.13f, 1.4f});
  solid(room, "Ball", Mesh::Sphere(0.22f), {1, 0.85f, 0.3f, 1}, {1.7f, 0.22f, 0.9f});

  // The nimlet: a round body with ears, eyes, cheeks and little feet.
  GameObject& nimlet = GameObject::Create("TitleNimlet");
  nimlet.transform().SetLocalPosition({0.2f, 0, 0.4f});
  nimlet.transform().SetLocalEulerAngles({0, -18, 0});  // its face (-z) looks at the camera
  // Parts parented to body bob with it; the feet and the halo hang on the root, so they share the
  // sway but not the bob.
  GameObject& body = solid(nimlet, "Body", Mesh::Sphere(0.5f, 32, 24), bodyColor, {0, 0.52f, 0}, {1.1f, 1, 1.05f});
  glm::vec4 dark{0.18f, 0.12f, 0.1f, 1};
  glm::vec4 inner{1, 0.75f, 0.8f, 1};
  // Both sides share one set of numbers: s mirrors x and the ear's tilt, so EarL (s = -1) sits at
  // x -0.28, tilted by 22 degrees, and EarR at 0.28, tilted by -22.
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    GameObject& ear = solid(body, side < 0 ? "EarL" : "EarR", Mesh::Cone(0.16f, 0.38f), bodyColor,
                            {0.28f * s, 0.5f, 0}, {1, 1, 0.7f});
    ear.transform().SetLocalEulerAngles({0, 0, -22 * s});
    solid(ear, "Inner", Mesh::Cone(0.1f, 0.26f), inner, {0, -0.02f, -0.06f}, {1, 1, 0.5f});
    solid(body, side < 0 ? "EyeL" : "EyeR", Mesh::Sphere(0.075f), dark, {0.17f * s, 0.07f, -0.45f},
          {1, 1.25f, 0.6f});
    solid(body, side < 0 ? "ShineL" : "ShineR", Mesh::Sphere(0.025f), {1, 1, 1, 1}, {0.19f * s, 0.11f, -0.49f});
    solid(body, side < 0 ? "CheekL" : "CheekR", Mesh::Sphere(0.07f), {1, 0.6f, 0.65f, 1},
          {0.3f * s, -0.06f, -0.38f}, {1, 0.6f, 0.4f});
    solid(nimlet, side < 0 ? "FootL" : "FootR", Mesh::Sphere(0.13f), bodyColor * glm::vec4(0.9f, 0.9f, 0.9f, 1),
          {0.2f * s, 0.07f, -0.12f}, {1, 0.6f, 1.3f});
  }
  solid(body, "Mouth", Mesh::Sphere(0.03f), dark, {0, -0.06f, -0.49f}, {1.4f, 0.7f, 0.5f});
  if (withHalo) {
    GameObject& halo = solid(nimlet, "Halo", Mesh::Torus(0.26f, 0.04f), {1, 0.86f, 0.3f, 1}, {0, 1.32f, 0});
    halo.GetComponent<MeshRenderer>()->material().emissionColor = {0.6f, 0.45f, 0.1f};
  }
  // Gentle idle: a slow bob and a sway.
  platform::TweenArgs bob;
  // Local height to reach: body starts at 0.52, so it travels 0.08 up in 0.9 seconds and back
  // again. The tween runs on body, leaving the root free for the sway.
  bob.y = 0.6f;
  bob.time = 0.9f;
  bob.isLocal = true;
  bob.easeType = "easeInOutSine";
  bob.loopType = platform::LoopType::PingPong;
  platform::Tween::MoveTo(body, bob);
  platform::TweenArgs sway;
  // The start angle of -18 set above is the other end, so the swing is even about the
  // camera-facing direction.
  sway.y = 18;
  sway.time = 2.4f;
  sway.isLocal = true;
  sway.easeType = "easeInOutSine";
  sway.loopType = platform::LoopType::PingPong;
  platform::Tween::RotateTo(nimlet, sway);

  // Warm light from the upper left, soft ambient.
  GameObject& sun = GameObject::Create("BackdropLight");
  sun.transform().SetEulerAngles({50, 30, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.color = {1, 0.95f, 0.86f};
  light.intensity = 1.0f;
  platform::RenderSettings::SetAmbientLight({0.5f, 0.46f, 0.44f});

  // Without a main camera the scene is still built and just the framing is skipped.
  if (platform::Camera* camera = platform::Camera::main()) {
    camera->transform().SetPosition({0, 2.2f, -4.6f});
    camera->transform().SetEulerAngles({16, 0, 0});
    camera->fieldOfView = 50;
    camera->clearFlags = platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.98f, 0.9f, 0.8f, 1};
  }
  // The room and the light are separate root objects, so moving or hiding the returned nimlet
  // leaves them as they are.
  return nimlet;
}

}  // namespace nimlet
